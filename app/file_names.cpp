// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_names.h"

#include <cstddef>

namespace brindel::app {

namespace {

// A byte b of 0x80 and above is held as kEscapeBase + b, so 0xE9 becomes U+DCE9. Bytes below 0x80
// are plain ASCII and are never escaped.
constexpr char16_t kEscapeBase = 0xDC00; // + a byte of 0x80 and above: U+DC80..U+DCFF

// The byte count follows the size of the code point, so U+00E9 (233) gives 0xC0|3 = 0xC3 and then
// 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The length of the valid UTF-8 sequence at `at`, and its code point; 0 when there is none.
std::size_t utf8Sequence(const std::string& bytes, std::size_t at, char32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t minimum = 0;
    // Leads 0xC0 and 0xC1 can only start overlong two-byte forms, and leads from 0xF5 up would
    // pass U+10FFFF, so they are refused here.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off at the end of the name is invalid, so each of its bytes is escaped on its
    // own.
    if (at + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Every continuation byte must have the form 10xxxxxx, and its low six bits are shifted
        // into the code point.
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not valid UTF-8.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

std::string engineFileName(const QString& name)
{
    std::string bytes;
    // Each UTF-16 unit gives at least one byte, so this is a lower bound.
    bytes.reserve(static_cast<std::size_t>(name.size()));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        // Only a high surrogate followed by a low one forms a four-byte code point, and the low
        // unit is then consumed as well.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() &&
            QChar::isLowSurrogate(name.at(i + 1).unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, name.at(i + 1).unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QString displayFileName(const std::string& name)
{
    QString text;
    text.reserve(static_cast<qsizetype>(name.size()));
    for (std::size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        char32_t code = lead;
        // ASCII bytes are their own code point. A lead byte from 0x80 to 0xC1 always gets 0 from
        // utf8Sequence.
        const std::size_t length = lead < 0x80 ? 1 : utf8Sequence(name, at, code);
        if (length == 0) {
            // Only the lead byte is escaped, and decoding resumes at the next byte, so a valid
            // sequence after a stray byte still reads as text. For example, 0xFF becomes U+DCFF.
            text += QChar(static_cast<char16_t>(kEscapeBase + lead));
            ++at;
            continue;
        }
        // Code points above U+FFFF need a surrogate pair in a QString.
        if (code >= 0x10000) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(static_cast<char16_t>(code));
        }
        at += length;
    }
    return text;
}

} // namespace brindel::app
