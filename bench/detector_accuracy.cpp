// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// How often the code-page detection is right, on text the letter model was not trained on.
//
//   brindel-detector-accuracy --czech FILE... --slovak FILE...
//
// The files are the UTF-8 corpus that detect/model/train_model.py learned from; this program
// takes exactly the units that the trainer leaves out (every tenth message or paragraph:
// index 9, 19, 29, ... of each file), joins them, cuts them into texts of about 100 bytes,
// 300 bytes, 1 KB, 2 KB and 4 KB (at a character boundary, keeping only texts with at least
// one of the 40 accented letters) and writes every text in the seven code pages: the 40
// letters from the engine's CharTables, every other character through the system's iconv
// (CP1250, CP852, ISO-8859-2, MAC-CENTRALEUROPE; CP437 around Kamenický's letters, ASCII for
// KOI8-CS), with transliteration where a code page lacks it.
//
// A guess is right when the chosen code page reads the text exactly as its own code page does
// (W and I read a text without š ť ž Š Ť Ž ľ Ľ alike). Printed per code page, per language and
// per length: the statistical detection (right, refused as unclear, confidently wrong) beside
// the marker rule of the window's Autodetekce (right), the time per text, and the widest margin
// of a wrong best guess (how far the refusals are from being confidently wrong).
#include "detect/detector.h"
#include "detect/statistical.h"
#include "engine/char_tables.h"

#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using brindel::engine::CodePage;
using Bytes = std::vector<unsigned char>;
namespace detect = brindel::detect;

constexpr std::size_t kHeldOutEvery = 10;
constexpr std::size_t kHeldOutIndex = 9;

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "brindel-detector-accuracy: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The units of a corpus file as the trainer splits them: messages between lines holding a
// single "%", or else paragraphs between blank lines (a newline, blanks or tabs, a newline).
std::vector<std::string> splitUnits(const std::string& text)
{
    std::vector<std::string> units;
    const bool messages = text.rfind("%\n", 0) == 0 || text.find("\n%\n") != std::string::npos ||
                          text == "%" || text.ends_with("\n%");
    if (messages) {
        std::string current;
        bool firstLine = true;
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find('\n', start);
            const std::string line =
                text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (line == "%") {
                units.push_back(current);
                current.clear();
                firstLine = true;
            } else {
                if (!firstLine) {
                    current += '\n';
                }
                current += line;
                firstLine = false;
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        units.push_back(current);
        return units;
    }
    std::size_t unitStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            std::size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) {
                ++j;
            }
            if (j < text.size() && text[j] == '\n') {
                units.push_back(text.substr(unitStart, i - unitStart));
                unitStart = j + 1;
                i = j + 1;
                continue;
            }
        }
        ++i;
    }
    units.push_back(text.substr(unitStart));
    return units;
}

bool isBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

std::string heldOutText(const std::vector<std::string>& paths)
{
    std::string joined;
    for (const std::string& path : paths) {
        const std::vector<std::string> units = splitUnits(readFile(path));
        for (std::size_t index = kHeldOutIndex; index < units.size(); index += kHeldOutEvery) {
            if (!isBlank(units[index])) {
                joined += units[index];
                joined += '\n';
            }
        }
    }
    return joined;
}

// Decodes UTF-8 (the corpus is valid UTF-8).
std::u32string decode(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        out += cp;
        i += length;
    }
    return out;
}

std::string encodeUtf8(char32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Writes texts in one code page: the 40 letters from the CharTable, other characters through
// iconv (cached per character).
class Encoder
{
public:
    Encoder(CodePage page, const char* iconvName) : m_page(page), m_iconvName(iconvName) {}

    Bytes encode(const std::u32string& text)
    {
        Bytes out;
        for (const char32_t cp : text) {
            if (m_page == CodePage::U) {
                const std::string utf8 = encodeUtf8(cp);
                out.insert(out.end(), utf8.begin(), utf8.end());
                continue;
            }
            if (cp < 0x80) {
                out.push_back(static_cast<unsigned char>(cp));
                continue;
            }
            const auto& repertoire = brindel::engine::kCzechRepertoire;
            const auto position = std::find(repertoire.begin(), repertoire.end(), cp);
            if (position != repertoire.end()) {
                out.push_back((*brindel::engine::charTable(m_page))[static_cast<std::size_t>(
                    position - repertoire.begin())]);
                continue;
            }
            const Bytes& other = otherCharacter(cp);
            out.insert(out.end(), other.begin(), other.end());
        }
        return out;
    }

private:
    const Bytes& otherCharacter(char32_t cp)
    {
        const auto found = m_cache.find(cp);
        if (found != m_cache.end()) {
            return found->second;
        }
        std::string target = std::string(m_iconvName) + "//TRANSLIT";
        iconv_t cd = iconv_open(target.c_str(), "UTF-8");
        std::string in = encodeUtf8(cp);
        char out[16];
        char* inPointer = in.data();
        std::size_t inLeft = in.size();
        char* outPointer = out;
        std::size_t outLeft = sizeof out;
        Bytes bytes;
        if (cd != reinterpret_cast<iconv_t>(-1) &&
            iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1)) {
            bytes.assign(out, outPointer);
        } else {
            bytes = {'?'};
        }
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd);
        }
        return m_cache.emplace(cp, bytes).first->second;
    }

    CodePage m_page;
    const char* m_iconvName;
    std::map<char32_t, Bytes> m_cache;
};

struct Tally
{
    long texts = 0;
    long right = 0;
    long refused = 0;
    long wrong = 0; // clear, and not the text's own reading
    long markerRight = 0;
    double seconds = 0;

    void add(const Tally& other)
    {
        texts += other.texts;
        right += other.right;
        refused += other.refused;
        wrong += other.wrong;
        markerRight += other.markerRight;
        seconds += other.seconds;
    }
};

double percent(long part, long whole)
{
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

void printRow(const std::string& label, const Tally& t)
{
    std::printf("%-22s %6ld  %7.2f %7.2f %7.2f   %7.2f   %7.1f\n", label.c_str(), t.texts,
                percent(t.right, t.texts), percent(t.refused, t.texts), percent(t.wrong, t.texts),
                percent(t.markerRight, t.texts),
                t.texts == 0 ? 0.0 : t.seconds * 1e6 / static_cast<double>(t.texts));
}

void printHeader(const char* title)
{
    std::printf("\n%s\n%-22s %6s  %7s %7s %7s   %7s   %7s\n", title, "", "texts", "right%",
                "refused", "wrong%", "marker%", "us/text");
}

bool hasAccentedLetter(const std::u32string& text)
{
    return std::any_of(text.begin(), text.end(), [](char32_t cp) {
        return std::find(brindel::engine::kCzechRepertoire.begin(),
                         brindel::engine::kCzechRepertoire.end(),
                         cp) != brindel::engine::kCzechRepertoire.end();
    });
}

// Cuts `text` into pieces of about `size` bytes, ending each at a character boundary (at a
// space when there is one in the last quarter).
std::vector<std::string> cut(const std::string& text, std::size_t size)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start + size <= text.size()) {
        std::size_t end = start + size;
        const std::size_t space = text.rfind(' ', end);
        if (space != std::string::npos && space > start + size * 3 / 4) {
            end = space;
        }
        while (end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> czech;
    std::vector<std::string> slovak;
    std::vector<std::string>* current = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--czech") {
            current = &czech;
        } else if (argument == "--slovak") {
            current = &slovak;
        } else if (current != nullptr) {
            current->push_back(argument);
        } else {
            current = nullptr;
            break;
        }
    }
    if (czech.empty() && slovak.empty()) {
        std::fprintf(stderr, "usage: brindel-detector-accuracy --czech FILE... --slovak FILE...\n"
                             "  FILE: the UTF-8 corpus of detect/model/train_model.py; the units "
                             "it held out are evaluated\n");
        return 2;
    }

    struct Page
    {
        CodePage page;
        const char* iconvName;
    };
    const std::vector<Page> pages{{CodePage::W, "CP1250"},          {CodePage::L, "CP852"},
                                  {CodePage::I, "ISO-8859-2"},      {CodePage::K, "CP437"},
                                  {CodePage::K8, "ASCII"},          {CodePage::M, "MAC-CENTRALEUROPE"},
                                  {CodePage::U, "UTF-8"}};
    const std::vector<std::pair<std::string, std::size_t>> buckets{
        {"100 B", 100}, {"300 B", 300}, {"1 KB", 1000}, {"2 KB", 2000}, {"4 KB+", 4096}};
    constexpr std::size_t kShortBuckets = 3; // 100 B to 1 KB; the rest are 2 KB and more
    const std::vector<std::pair<std::string, std::string>> languages{
        {"Czech", heldOutText(czech)}, {"Slovak", heldOutText(slovak)}};

    // [language][page][bucket]
    std::vector<std::vector<std::vector<Tally>>> tallies(
        languages.size(),
        std::vector<std::vector<Tally>>(pages.size(), std::vector<Tally>(buckets.size())));
    std::vector<std::string> wrongExamples;
    double widestWrongMargin = 0.0; // of a best guess that is wrong, clear or not
    for (std::size_t l = 0; l < languages.size(); ++l) {
        for (std::size_t p = 0; p < pages.size(); ++p) {
            Encoder encoder(pages[p].page, pages[p].iconvName);
            for (std::size_t b = 0; b < buckets.size(); ++b) {
                Tally& tally = tallies[l][p][b];
                for (const std::string& piece : cut(languages[l].second, buckets[b].second)) {
                    const std::u32string text = decode(piece);
                    if (!hasAccentedLetter(text)) {
                        continue;
                    }
                    const Bytes bytes = encoder.encode(text);
                    const auto start = std::chrono::steady_clock::now();
                    const detect::Guess guess = detect::guessCodePage(bytes);
                    tally.seconds += std::chrono::duration<double>(
                                         std::chrono::steady_clock::now() - start)
                                         .count();
                    ++tally.texts;
                    const bool fits = guess.best && detect::readSame(bytes, *guess.best,
                                                                     pages[p].page);
                    if (guess.best && !fits) {
                        widestWrongMargin = std::max(widestWrongMargin, guess.margin);
                    }
                    if (!detect::isClear(guess)) {
                        ++tally.refused;
                    } else if (fits) {
                        ++tally.right;
                    } else {
                        ++tally.wrong;
                        if (wrongExamples.size() < 30) {
                            std::ostringstream line;
                            line << languages[l].first << ' '
                                 << brindel::engine::letterCode(pages[p].page) << " as "
                                 << brindel::engine::letterCode(*guess.best) << " margin "
                                 << guess.margin << ": " << piece.substr(0, 80);
                            wrongExamples.push_back(line.str());
                        }
                    }
                    const detect::Detection markers = detect::countMarkers(
                        std::span(bytes).first(std::min(bytes.size(), detect::kSampleSize)));
                    if (markers.winner &&
                        detect::readSame(bytes, *markers.winner, pages[p].page)) {
                        ++tally.markerRight;
                    }
                }
            }
        }
    }

    std::printf("Statistical detection (right / refused / confidently wrong) and the marker "
                "rule (right), on held-out text.\n");
    for (std::size_t b = 0; b < buckets.size(); ++b) {
        printHeader(("Length " + buckets[b].first + ", per code page").c_str());
        Tally all;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            Tally row;
            for (std::size_t l = 0; l < languages.size(); ++l) {
                row.add(tallies[l][p][b]);
            }
            printRow(std::string(brindel::engine::letterCode(pages[p].page)), row);
            all.add(row);
        }
        for (std::size_t l = 0; l < languages.size(); ++l) {
            Tally row;
            for (std::size_t p = 0; p < pages.size(); ++p) {
                row.add(tallies[l][p][b]);
            }
            printRow(languages[l].first, row);
        }
        printRow("all", all);
    }
    for (const bool shortTexts : {true, false}) {
        printHeader(shortTexts ? "100 B to 1 KB together (the short texts), per code page"
                               : "2 KB and more together, per code page");
        const auto inGroup = [&](std::size_t b) { return (b < kShortBuckets) == shortTexts; };
        Tally groupAll;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            Tally row;
            for (std::size_t l = 0; l < languages.size(); ++l) {
                for (std::size_t b = 0; b < buckets.size(); ++b) {
                    if (inGroup(b)) {
                        row.add(tallies[l][p][b]);
                    }
                }
            }
            printRow(std::string(brindel::engine::letterCode(pages[p].page)), row);
            groupAll.add(row);
        }
        for (std::size_t l = 0; l < languages.size(); ++l) {
            Tally row;
            for (std::size_t p = 0; p < pages.size(); ++p) {
                for (std::size_t b = 0; b < buckets.size(); ++b) {
                    if (inGroup(b)) {
                        row.add(tallies[l][p][b]);
                    }
                }
            }
            printRow(languages[l].first, row);
        }
        printRow("all", groupAll);
    }

    // The time of the largest sample the detection reads.
    Encoder encoder(CodePage::L, "CP852");
    std::string big = languages[0].second;
    big.resize(std::min(big.size(), std::size_t{200000}));
    Bytes full = encoder.encode(decode(big));
    full.resize(std::min(full.size(), detect::kGuessSampleSize));
    // The slowest kind of sample: as many 8-bit bytes as plain letters, every one weighed.
    Bytes dense(detect::kGuessSampleSize);
    std::uint32_t state = 1;
    for (std::size_t i = 0; i < dense.size(); ++i) {
        state = state * 1103515245U + 12345U;
        dense[i] = static_cast<unsigned char>(i % 2 == 0 ? 0xC0 + (state >> 16) % 64
                                                         : 'a' + (state >> 16) % 26);
    }
    // And 7-bit text with one accented letter at its very end.
    Bytes late(detect::kGuessSampleSize, 'a');
    late.back() = 0xE1;
    // The machine is shared: the fastest of 20 rounds of 10 is the detector's own time.
    const auto timeOf = [](const Bytes& sample) {
        double fastest = 1e9;
        double total = 0;
        for (int round = 0; round < 20; ++round) {
            const auto start = std::chrono::steady_clock::now();
            double sink = 0;
            for (int i = 0; i < 10; ++i) {
                sink += detect::guessCodePage(sample).margin;
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                10;
            fastest = std::min(fastest, seconds + (sink < 0 ? 1 : 0));
            total += seconds;
        }
        return std::pair(fastest * 1e6, total / 20 * 1e6);
    };
    std::printf("\nTime per detection of a full %zu-byte sample (fastest round, mean):\n",
                full.size());
    for (const auto& [name, sample] : {std::pair<const char*, const Bytes*>{"code page 852 text", &full},
                                       {"every other byte 8-bit", &dense},
                                       {"7-bit, one 8-bit byte at the end", &late}}) {
        const auto [fastest, mean] = timeOf(*sample);
        std::printf("  %-34s %7.1f us %7.1f us\n", name, fastest, mean);
    }

    std::printf("\nThe widest margin of a wrong best guess: %.2f bits (a guess is clear from "
                "%.0f).\n",
                widestWrongMargin, detect::kClearMargin);
    if (!wrongExamples.empty()) {
        std::printf("\nConfidently wrong (first %zu):\n", wrongExamples.size());
        for (const std::string& line : wrongExamples) {
            std::printf("  %s\n", line.c_str());
        }
    }
    return 0;
}
