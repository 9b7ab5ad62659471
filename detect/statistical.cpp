// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "detect/statistical.h"

#include "engine/source_reader.h"
#include "engine/utf8_sequence.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

namespace brindel::detect {

namespace {

using engine::CodePage;

// The tables learned from text: a symbol for every byte of each single-byte code page and for
// every code point below U+0800, and per language the cost of each symbol after another.
// A symbol is a case-folded class (below) with 0x80 set for an upper-case letter.
#include "detect/model_tables.inc"

constexpr unsigned kSpace = 0;
constexpr unsigned kFirstLetter = 3;   // a-z, then the 20 folded letters, then other letters
constexpr unsigned kOtherSymbol = 50;  // any other character from U+0080 up
constexpr unsigned kBad = 51;          // control character, unassigned byte, invalid UTF-8
constexpr unsigned kQuote = 52;        // a quotation mark or bracket from U+0080 up
constexpr unsigned kFolds = 53;
constexpr unsigned kUpper = 0x80;
constexpr std::size_t kLanguages = 2;
constexpr std::size_t kSingleBytePages = 6;
constexpr std::size_t kUtf8 = 6; // index of U in kGuessPages

static_assert(kGuessPages.size() == kSingleBytePages + 1 && kGuessPages[kUtf8] == CodePage::U);

// Below this many bits per letter triple around the 8-bit bytes, the best reading is text; real
// Czech and Slovak stay far below it in the code page they were written in.
constexpr double kUnknownBitsPerStep = 9.0;
// How many letter triples around 8-bit bytes a guess weighs at most: many more than any text
// needs for a clear answer (a few hundred do), and few enough to keep a guess well under a
// millisecond whatever the sample.
constexpr std::uint32_t kStepBudget = 6000;
// More 8-bit bytes than this per plain ASCII letter is no Czech or Slovak text.
constexpr std::size_t kMostHighBytesPerLetter = 4;

constexpr bool isLetter(unsigned fold) noexcept
{
    return fold >= kFirstLetter && fold < kOtherSymbol;
}

// Which letter triples training saw, per context (the two symbols before): bit c of seen[ab]
// is set when (a, b, c) was seen, and firstSeen[ab] is the index of the context's first seen
// triple in the sorted list of the tables. A seen triple costs what the list says; any other
// backs off to its pair. Built by the compiler into read-only data, a few dozen kilobytes: a
// dense table of every triple would cost more in fresh memory pages than a whole guess does.
struct SeenTriples
{
    std::array<std::uint64_t, std::size_t{kFolds} * kFolds> seen{};
    std::array<std::uint16_t, std::size_t{kFolds} * kFolds> firstSeen{};
};
static_assert(kFolds <= 64, "a context's seen triples are one 64-bit mask");

template <std::size_t N>
constexpr SeenTriples indexSeen(const std::array<std::pair<std::uint32_t, std::uint16_t>, N>& list)
{
    static_assert(N <= 0xFFFF);
    SeenTriples index;
    for (std::size_t i = N; i-- > 0;) {
        if (i + 1 < N && list[i].first >= list[i + 1].first) {
            throw "the triples of the tables must be sorted"; // stops the compilation
        }
        const std::size_t context = list[i].first / kFolds;
        index.seen[context] |= std::uint64_t{1} << (list[i].first % kFolds);
        index.firstSeen[context] = static_cast<std::uint16_t>(i);
    }
    return index;
}

constexpr std::array<SeenTriples, kLanguages> kSeen{indexSeen(kTriplesCzech),
                                                    indexSeen(kTriplesSlovak)};
constexpr std::array<const std::pair<std::uint32_t, std::uint16_t>*, kLanguages> kSeenCosts{
    kTriplesCzech.data(), kTriplesSlovak.data()};

// The cost in 1/16 bit of symbol `c` after the context `ab` (both folded) in one language.
inline std::uint32_t tripleCost(std::size_t language, std::size_t ab, std::size_t c) noexcept
{
    const std::uint64_t seen = kSeen[language].seen[ab];
    if (((seen >> c) & 1U) != 0) {
        const auto before = static_cast<std::size_t>(
            std::popcount(seen & ((std::uint64_t{1} << c) - 1)));
        return kSeenCosts[language][kSeen[language].firstSeen[ab] + before].second;
    }
    return std::uint32_t{kBackoffCost[language][ab]} + kPairCost[language][ab % kFolds][c];
}

// The cost in 1/16 bit of a letter's case after what came before, per language:
// [language][case of the symbol before: none, lower, upper][symbol].
using CaseTerms = std::array<std::array<std::array<std::uint16_t, 256>, 3>, kLanguages>;

constexpr std::size_t caseState(std::uint8_t symbol) noexcept
{
    return isLetter(symbol & 0x7Fu) ? ((symbol & kUpper) != 0 ? 2 : 1) : 0;
}

constexpr CaseTerms buildCaseTerms() noexcept
{
    CaseTerms terms{};
    for (std::size_t language = 0; language < kLanguages; ++language) {
        for (std::size_t state = 0; state < 3; ++state) {
            for (std::size_t symbol = 0; symbol < 256; ++symbol) {
                const bool letter = isLetter(symbol & 0x7Fu);
                terms[language][state][symbol] =
                    letter ? kCaseCost[language][state][(symbol & kUpper) != 0 ? 1 : 0] : 0;
            }
        }
    }
    return terms;
}

constexpr CaseTerms kCaseTerms = buildCaseTerms();

using SymbolTable = std::array<std::uint8_t, 256>;

// The 7-bit bytes read the same in every page; W's table serves for them.
constexpr const std::array<unsigned char, 256>& kAsciiTable = kPageSymbols[0];

struct Cost
{
    std::array<std::uint64_t, kLanguages> total{};
    std::uint32_t steps = 0; // letters whose triple holds a byte from 0x80 up
};

// The cost of one symbol `c` after `a` and `b`, in both languages.
inline void addStep(Cost& cost, std::uint8_t a, std::uint8_t b, std::uint8_t c) noexcept
{
    const std::size_t ab = std::size_t{a & 0x7Fu} * kFolds + (b & 0x7Fu);
    const std::size_t folded = c & 0x7Fu;
    const std::size_t state = caseState(b);
    cost.total[0] += tripleCost(0, ab, folded) + std::uint32_t{kCaseTerms[0][state][c]};
    cost.total[1] += tripleCost(1, ab, folded) + std::uint32_t{kCaseTerms[1][state][c]};
    ++cost.steps;
}

// Every single-byte reading in one pass. Triples of 7-bit bytes cost the same in every reading
// (in UTF-8 too) and are left out. Stops after kStepBudget triples with an 8-bit byte: returns
// how many bytes it read.
std::size_t costOfSingleBytes(std::span<const unsigned char> sample,
                              std::array<Cost, kGuessPages.size()>& costs) noexcept
{
    unsigned char before = ' ';
    unsigned char previous = ' ';
    for (std::size_t i = 0; i < sample.size(); ++i) {
        if (costs[0].steps >= kStepBudget) {
            return i;
        }
        const unsigned char byte = sample[i];
        if (((byte | previous | before) & 0x80) != 0) {
            for (std::size_t page = 0; page < kSingleBytePages; ++page) {
                const auto& symbols = kPageSymbols[page];
                addStep(costs[page], symbols[before], symbols[previous], symbols[byte]);
            }
        }
        before = previous;
        previous = byte;
    }
    return sample.size();
}

std::uint8_t symbolOfCodePoint(char32_t codePoint) noexcept
{
    if (codePoint < kCodePointSymbols.size()) {
        return kCodePointSymbols[codePoint];
    }
    return codePoint <= 0xFFFF && std::binary_search(kWideQuotes.begin(), kWideQuotes.end(),
                                                     static_cast<char16_t>(codePoint))
               ? static_cast<std::uint8_t>(kQuote)
               : static_cast<std::uint8_t>(kOtherSymbol);
}

// The UTF-8 reading; `valid` tells whether every 8-bit byte was part of a valid sequence (one
// cut by the end of the sample counts as valid). Only triples with an 8-bit character count.
Cost costOfUtf8(std::span<const unsigned char> sample, bool& valid) noexcept
{
    Cost cost;
    valid = true;
    std::uint8_t before = kSpace;
    std::uint8_t previous = kSpace;
    unsigned highInWindow = 0; // bit 0: previous, bit 1: before
    std::size_t i = 0;
    while (i < sample.size()) {
        const unsigned char byte = sample[i];
        std::uint8_t symbol = 0;
        bool high = true;
        if (byte < 0x80) {
            symbol = kAsciiTable[byte];
            high = false;
            ++i;
        } else {
            const engine::Utf8Sequence sequence = engine::readUtf8Sequence(sample.subspan(i));
            if (sequence.cut) {
                break; // cut by the end of the sample
            }
            if (sequence.length == 0) {
                symbol = kBad;
                valid = false;
                ++i;
            } else {
                symbol = symbolOfCodePoint(sequence.codePoint);
                i += sequence.length;
            }
        }
        if (high || highInWindow != 0) {
            addStep(cost, before, previous, symbol);
        }
        highInWindow = ((highInWindow << 1) | (high ? 1U : 0U)) & 3U;
        before = previous;
        previous = symbol;
    }
    return cost;
}

bool isControl(unsigned char byte) noexcept
{
    return byte < 0x09 || (byte >= 0x0E && byte < 0x20 && byte != 0x1A) || byte == 0x7F;
}

std::size_t pageIndex(CodePage page) noexcept
{
    return static_cast<std::size_t>(std::find(kGuessPages.begin(), kGuessPages.end(), page) -
                                    kGuessPages.begin());
}

using Presence = std::array<bool, 128>; // which bytes from 0x80 up occur

bool readSame(const Presence& present, CodePage a, CodePage b) noexcept
{
    if (a == b) {
        return true;
    }
    const bool anyHigh = std::find(present.begin(), present.end(), true) != present.end();
    const std::size_t first = pageIndex(a);
    const std::size_t second = pageIndex(b);
    if (first >= kSingleBytePages || second >= kSingleBytePages) {
        return !anyHigh; // UTF-8 and the 7-bit target share only the 7-bit bytes
    }
    for (std::size_t byte = 0; byte < present.size(); ++byte) {
        if (present[byte] && kPageChars[first][byte] != kPageChars[second][byte]) {
            return false;
        }
    }
    return true;
}

Presence presenceOf(std::span<const unsigned char> sample) noexcept
{
    Presence present{};
    for (const unsigned char byte : sample) {
        if (byte >= 0x80) {
            present[byte - 0x80u] = true;
        }
    }
    return present;
}

} // namespace

Guess guessCodePage(std::span<const unsigned char> input)
{
    const std::span<const unsigned char> sample = input.first(std::min(input.size(), kGuessSampleSize));
    Guess guess;
    if (sample.empty()) {
        return guess;
    }
    if (sample.size() >= 2 && ((sample[0] == 0xFF && sample[1] == 0xFE) ||
                               (sample[0] == 0xFE && sample[1] == 0xFF))) {
        guess.kind = SampleKind::Utf16;
        return guess;
    }
    guess.byteOrderMark =
        sample.size() >= 3 && sample[0] == 0xEF && sample[1] == 0xBB && sample[2] == 0xBF;

    std::size_t controls = 0;
    std::size_t highBytes = 0;
    std::size_t asciiLetters = 0;
    bool nul = false;
    for (const unsigned char byte : sample) {
        controls += isControl(byte) ? 1U : 0U;
        nul = nul || byte == 0;
        highBytes += byte >= 0x80 ? 1U : 0U;
        asciiLetters += ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') ? 1U : 0U;
    }
    const bool anyHigh = highBytes > 0;
    if (nul || controls * 32 > sample.size()) {
        guess.kind = SampleKind::Binary;
        return guess;
    }
    if (!anyHigh) {
        guess.kind = SampleKind::Ascii;
        return guess;
    }
    // Czech and Slovak have far more plain letters than accented ones, in every code page (even
    // in capitals and in UTF-8, where an accented letter takes two bytes).
    if (asciiLetters * kMostHighBytesPerLetter < highBytes && !guess.byteOrderMark) {
        guess.kind = SampleKind::Unknown;
        return guess;
    }

    std::array<Cost, kGuessPages.size()> costs{};
    const std::size_t weighed = costOfSingleBytes(sample, costs);
    costs[kUtf8] = costOfUtf8(sample.first(weighed), guess.validUtf8);
    // Each reading in the language it reads better in.
    std::size_t best = 0;
    for (std::size_t page = 0; page < kGuessPages.size(); ++page) {
        const std::uint64_t total =
            std::min(costs[page].total[0], costs[page].total[1]);
        guess.cost[page] = static_cast<double>(total) / 16.0;
        if (guess.cost[page] < guess.cost[best]) {
            best = page; // strictly less: on a tie the page earlier in kGuessPages stays
        }
    }

    const Presence present = presenceOf(sample);
    guess.best = kGuessPages[best];
    std::optional<std::size_t> runnerUp;
    for (std::size_t page = 0; page < kGuessPages.size(); ++page) {
        if (page == best) {
            continue;
        }
        if (readSame(present, kGuessPages[best], kGuessPages[page])) {
            guess.sameReading.push_back(kGuessPages[page]);
        } else if (!runnerUp || guess.cost[page] < guess.cost[*runnerUp]) {
            runnerUp = page;
        }
    }
    if (runnerUp) {
        guess.runnerUp = kGuessPages[*runnerUp];
        guess.margin = guess.cost[*runnerUp] - guess.cost[best];
    } else {
        guess.margin = std::numeric_limits<double>::infinity();
    }

    const std::uint64_t bestLanguageCost =
        std::min(costs[best].total[0], costs[best].total[1]);
    const double bitsPerStep = costs[best].steps == 0
                                   ? 0.0
                                   : static_cast<double>(bestLanguageCost) / 16.0 /
                                         static_cast<double>(costs[best].steps);
    guess.kind = bitsPerStep > kUnknownBitsPerStep && !guess.byteOrderMark
                     ? SampleKind::Unknown
                     : SampleKind::Text;
    if (guess.kind == SampleKind::Unknown) {
        guess.best.reset();
        guess.runnerUp.reset();
        guess.sameReading.clear();
        guess.margin = 0.0;
    }
    return guess;
}

bool isClear(const Guess& guess) noexcept
{
    return guess.kind == SampleKind::Text && (guess.margin >= kClearMargin || guess.byteOrderMark);
}

bool fits(const Guess& guess, CodePage page) noexcept
{
    return guess.kind == SampleKind::Text &&
           (guess.best == page || std::find(guess.sameReading.begin(), guess.sameReading.end(),
                                            page) != guess.sameReading.end());
}

bool readSame(std::span<const unsigned char> sample, CodePage a, CodePage b) noexcept
{
    return readSame(presenceOf(sample), a, b);
}

engine::OrFileError<std::vector<unsigned char>> readGuessSample(const std::string& path)
{
    engine::OrFileError<engine::ReadAhead> ahead = engine::readAhead(path, kGuessSampleSize);
    if (!ahead) {
        return ahead.error();
    }
    return std::move(ahead->bytes);
}

} // namespace brindel::detect
