// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>

namespace brindel::engine {

// One UTF-8 sequence read from the start of some bytes.
struct Utf8Sequence
{
    std::size_t length = 0; // 0 when no valid sequence starts there
    char32_t codePoint = 0;
    bool cut = false; // a valid start of a sequence that the end of the bytes cuts off
};

// Reads the UTF-8 sequence at bytes[0] (RFC 3629: shortest form, no surrogates, at most
// U+10FFFF). `bytes` must not be empty.
[[nodiscard]] constexpr Utf8Sequence readUtf8Sequence(std::span<const unsigned char> bytes) noexcept
{
    const unsigned char lead = bytes[0];
    std::size_t length = 0;
    char32_t codePoint = 0;
    unsigned char low = 0x80; // the allowed range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // overlong forms below
        high = lead == 0xED ? 0x9F : 0xBF; // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;  // overlong forms below
        high = lead == 0xF4 ? 0x8F : 0xBF; // beyond U+10FFFF above
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) {
            return {0, 0, true};
        }
        const unsigned char next = bytes[i];
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return {};
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    return {length, codePoint, false};
}

} // namespace brindel::engine
