// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The block routines as the plain byte-by-byte reading of their rules: a linear search of the
// CharTables for every byte, a UTF-8 letter decoded where its two bytes stand side by side. The
// tests and the fuzz target hold every vector path to it.

#include "engine/block_converter.h"
#include "engine/catalogue.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brindel::test {

// The first position of byte b (from 0x80 up) in a CharTable, as the linear search finds it.
inline std::optional<std::size_t> positionOf(const engine::CharTable& table, unsigned char b)
{
    if (b < 0x80) {
        return std::nullopt;
    }
    const auto it = std::find(table.begin(), table.end(), b);
    return it == table.end() ? std::nullopt : std::optional(std::size_t(it - table.begin()));
}

// The whole input converted by `conversion`, byte by byte.
inline std::vector<unsigned char> modelConversion(const engine::Conversion& conversion,
                                                  const std::vector<unsigned char>& in)
{
    using namespace engine;
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const unsigned char b = in[i];
        switch (conversion.routine) {
        case Routine::Remap: {
            const auto p = positionOf(*charTable(conversion.source), b);
            out.push_back(p ? (*charTable(conversion.target))[*p] : b);
            break;
        }
        case Routine::EncodeUtf8: {
            const auto p = positionOf(*charTable(conversion.source), b);
            if (p) {
                const auto sequence = utf8Of(kCzechRepertoire[*p]);
                out.insert(out.end(), sequence.begin(), sequence.end());
            } else {
                out.push_back(b);
            }
            break;
        }
        case Routine::DecodeUtf8: {
            std::optional<std::size_t> letter;
            for (std::size_t p = 0; i + 1 < in.size() && p < kRepertoireSize && !letter; ++p) {
                const auto sequence = utf8Of(kCzechRepertoire[p]);
                if (sequence[0] == b && sequence[1] == in[i + 1]) {
                    letter = p;
                }
            }
            out.push_back(letter ? (*charTable(conversion.target))[*letter] : b);
            i += letter ? 1u : 0u;
            break;
        }
        }
    }
    return out;
}

} // namespace brindel::test
