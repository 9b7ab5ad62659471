// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/detection.h"

#include "engine/catalogue.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace brindel::cli {

namespace {

using engine::CodePage;
using detect::SampleKind;

// Gives the word that the --detect output prints for a sample's kind when there is no best code
// page. The return after the switch covers a value outside the listed cases.
std::string_view kindName(SampleKind kind) noexcept
{
    switch (kind) {
    case SampleKind::Empty:
        return "empty";
    case SampleKind::Ascii:
        return "ascii";
    case SampleKind::Text:
        return "text";
    case SampleKind::Utf16:
        return "utf-16";
    case SampleKind::Binary:
        return "binary";
    case SampleKind::Unknown:
        return "unknown";
    }
    return "unknown";
}

// Only text with a runner-up has a margin. Empty, 7-bit, UTF-16 and binary samples, and text with
// a single reading, get "-". One decimal place is kept, so a margin of 3.14159 prints as "3.1".
std::string marginText(const detect::Guess& guess)
{
    if (guess.kind != SampleKind::Text || !guess.runnerUp) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", guess.margin);
    return text;
}

std::string sameReadingText(const detect::Guess& guess)
{
    // Letter codes are joined with commas in the guess's order, such as "W,I". An empty list gives
    // "-".
    std::string text;
    for (const CodePage page : guess.sameReading) {
        text += text.empty() ? "" : ",";
        text += engine::letterCode(page);
    }
    return text.empty() ? "-" : text;
}

// Checks the lead-byte ranges and the continuation bytes. Bytes 0x80 to 0xC1 and 0xF5 upward
// cannot lead a sequence. Each lead byte must be followed by its count of bytes of the form
// 10xxxxxx. A sequence cut off at the end makes the text invalid, and empty text is valid.
// Example: C3 A9 has length 2, and A9 & 0xC0 is 0x80, so it passes.
bool isValidUtf8(std::string_view text) noexcept
{
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()),
                                               text.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = bytes[i];
        // Length of the sequence from its lead byte: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4, and
        // 0x80 or 0xF5 give 0, which rejects the text.
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// A JSON string. A file name that is not UTF-8 keeps its bytes as the code points U+0080 to
// U+00FF, so the object stays valid JSON.
std::string jsonString(std::string_view text)
{
    // The test covers the whole string. One bad byte anywhere makes every byte from 0x80 up
    // escaped, not only the bad one.
    const bool utf8 = isValidUtf8(text);
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && !utf8)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::string jsonCode(const std::optional<CodePage>& page)
{
    // The letter code as a quoted JSON string, or the bare literal null when there is no page.
    return page ? jsonString(engine::letterCode(*page)) : "null";
}

} // namespace

std::string_view codePageName(CodePage page) noexcept
{
    // Each enumerator has a name. The empty string after the switch is reached only for a value
    // outside them.
    switch (page) {
    case CodePage::W:
        return "windows-1250";
    case CodePage::L:
        return "cp852";
    case CodePage::I:
        return "iso-8859-2";
    case CodePage::K:
        return "kamenicky";
    case CodePage::K8:
        return "koi8-cs";
    case CodePage::M:
        return "mac-ce";
    case CodePage::US:
        return "ascii";
    case CodePage::U:
        return "utf-8";
    }
    return "";
}

std::string detectLine(const std::string& name, const detect::Guess& guess,
                       const detect::Detection* markers)
{
    // The first six tab-separated fields are always present, whatever the kind. An absent value
    // prints as "-", so the columns never shift.
    std::string line = name;
    line += '\t';
    line += guess.best ? engine::letterCode(*guess.best) : "-";
    line += '\t';
    // With no best page the third column shows the sample's kind, so a 7-bit file reads "-" then
    // "ascii".
    line += guess.best ? codePageName(*guess.best) : kindName(guess.kind);
    line += '\t';
    line += marginText(guess);
    line += '\t';
    line += guess.runnerUp ? engine::letterCode(*guess.runnerUp) : "-";
    line += '\t';
    line += sameReadingText(guess);
    if (markers != nullptr) {
        // Counts are indexed in the order of detect::kCandidates. A tab comes before the first
        // count and a blank before each one after it, so together they form one more column.
        for (std::size_t i = 0; i < detect::kCandidates.size(); ++i) {
            line += i == 0 ? '\t' : ' ';
            line += engine::letterCode(detect::kCandidates[i]);
            line += '=';
            line += std::to_string(markers->counts[i]);
        }
    }
    return line + '\n';
}

std::string detectJson(const std::string& name, const detect::Guess& guess,
                       const detect::Detection& markers)
{
    std::string json = "{\"file\":" + jsonString(name);
    json += ",\"kind\":" + jsonString(kindName(guess.kind));
    json += ",\"code\":" + jsonCode(guess.best);
    json += ",\"name\":" + (guess.best ? jsonString(codePageName(*guess.best)) : "null");
    json += ",\"clear\":";
    json += detect::isClear(guess) ? "true" : "false";
    // The margin goes in as a bare JSON number made from the same one-decimal text as the line
    // form, or as null where the line shows "-".
    json += ",\"margin\":" + (marginText(guess) == "-" ? std::string("null") : marginText(guess));
    json += ",\"runnerUp\":" + jsonCode(guess.runnerUp);
    json += ",\"sameReading\":[";
    for (std::size_t i = 0; i < guess.sameReading.size(); ++i) {
        json += i == 0 ? "" : ",";
        json += jsonString(engine::letterCode(guess.sameReading[i]));
    }
    json += "],\"byteOrderMark\":";
    json += guess.byteOrderMark ? "true" : "false";
    json += ",\"markers\":{";
    for (std::size_t i = 0; i < detect::kCandidates.size(); ++i) {
        json += i == 0 ? "" : ",";
        json += jsonString(engine::letterCode(detect::kCandidates[i]));
        json += ':';
        json += std::to_string(markers.counts[i]);
    }
    // Closes the markers object and then the outer object.
    return json + "}}\n";
}

AutoSource chooseSource(const detect::Guess& guess, CodePage target, bool acceptBest,
                        bool inPlace)
{
    AutoSource choice;
    // Only text reaches the code after the switch. Every other kind returns from inside it.
    switch (guess.kind) {
    case SampleKind::Ascii: {
        // 7-bit text is skipped in place. Otherwise it is copied through a conversion into the
        // target.
        choice.outcome = inPlace ? AutoSource::Outcome::Skip : AutoSource::Outcome::Copy;
        choice.message = "7-bit ASCII; nothing to convert";
        if (inPlace) {
            return choice;
        }
        // Every conversion into the target leaves 7-bit text as it is.
        const auto into = std::find_if(
            engine::kCatalogue.begin(), engine::kCatalogue.end(),
            [&](const engine::Conversion& conversion) { return conversion.target == target; });
        // When no catalogue entry leads into the target, 7-bit input is refused instead of copied.
        if (into == engine::kCatalogue.end()) {
            choice.outcome = AutoSource::Outcome::Refuse;
            choice.message = "no conversion leads into " + std::string(codePageName(target));
        } else {
            choice.conversionNumber = into->number;
        }
        return choice;
    }
    // Empty, UTF-16, binary and unknown inputs keep the default Refuse outcome and no source.
    case SampleKind::Empty:
        choice.message = "binary or unknown (empty); give -f";
        return choice;
    case SampleKind::Utf16:
        choice.message = "binary or unknown (UTF-16 text, which is not converted)";
        return choice;
    case SampleKind::Binary:
    case SampleKind::Unknown:
        choice.message = "binary or unknown; give -f";
        return choice;
    case SampleKind::Text:
        break;
    }
    // An unclear guess without --guess is refused, with a message naming the best reading and the
    // runner-up.
    if (!detect::isClear(guess) && !acceptBest) {
        choice.message = "cannot tell " + std::string(codePageName(*guess.best)) + " from " +
                         std::string(codePageName(*guess.runnerUp)) + "; give -f (or --guess for " +
                         std::string(codePageName(*guess.best)) + ")";
        return choice;
    }
    choice.source = guess.best;
    // A skip in place needs a clear guess even under --guess, so a file taken only on --guess is
    // converted.
    if (inPlace && detect::isClear(guess) && detect::fits(guess, target)) {
        choice.outcome = AutoSource::Outcome::Skip;
        choice.message = "already " + std::string(codePageName(target));
        return choice;
    }
    // Among readings that give the same letters, one that converts into the target.
    for (const CodePage page : guess.sameReading) {
        // The best reading is kept while it converts into the target. If it does not, the loop
        // moves to each equal reading in turn and stops moving at the first one that converts. If
        // none does, the last one tried stays, its number is 0, and the outcome is Refuse.
        if (engine::conversionNumber(*choice.source, target) == 0) {
            choice.source = page;
        }
    }
    choice.conversionNumber = engine::conversionNumber(*choice.source, target);
    choice.outcome = choice.conversionNumber == 0 ? AutoSource::Outcome::Refuse
                                                  : AutoSource::Outcome::Convert;
    return choice;
}

std::optional<std::string> alreadyConverted(const detect::Guess& guess,
                                            std::span<const unsigned char> sample,
                                            CodePage source, CodePage target)
{
    // All four tests must pass: a clear guess, a margin of at least kAlreadyConvertedMargin (a
    // clear guess at 8.0 bits still gives nullopt), a reading that fits the target, and a sample
    // that reads differently as source and as target.
    if (!detect::isClear(guess) || guess.margin < kAlreadyConvertedMargin ||
        !detect::fits(guess, target) || detect::readSame(sample, source, target)) {
        return std::nullopt;
    }
    return "already " + std::string(codePageName(target));
}

} // namespace brindel::cli
