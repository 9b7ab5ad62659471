// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Fuzz target for the block routines. The first byte picks a conversion of the catalogue, the
// second how the rest is cut into blocks; the rest is the text. Checked:
// - the fast routines give what a plain byte-by-byte model of the conversion gives;
// - the output does not depend on where the blocks are cut (a UTF-8 letter cut by a block end
//   is carried over);
// - UTF-8 text of ASCII and the 40 letters, decoded into Windows-1250 or ISO 8859-2 and encoded
//   again, comes back unchanged.
#include "engine/block_converter.h"
#include "engine/catalogue.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace {

using namespace brindel::engine;
using Bytes = std::vector<unsigned char>;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_block_converter: %s\n", what);
        std::abort();
    }
}

std::optional<std::size_t> positionOf(const CharTable& table, unsigned char b)
{
    if (b < 0x80) {
        return std::nullopt;
    }
    const auto it = std::find(table.begin(), table.end(), b);
    return it == table.end() ? std::nullopt : std::optional(std::size_t(it - table.begin()));
}

// The conversion as the plain byte-by-byte reading of its rules.
Bytes model(const Conversion& conversion, const Bytes& in)
{
    Bytes out;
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

// Converts `in` in blocks of `blockSize` bytes (the last one shorter).
Bytes convertInBlocks(const Conversion& conversion, Bytes in, std::size_t blockSize)
{
    BlockConverter converter(conversion);
    Bytes out;
    std::size_t at = 0;
    do {
        const std::size_t count = std::min(blockSize, in.size() - at);
        const auto block = std::span(in).subspan(at, count);
        const auto converted = converter.convert(block);
        out.insert(out.end(), converted.begin(), converted.end());
        at += count;
    } while (at < in.size());
    const auto rest = converter.finish();
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const Conversion& conversion = kCatalogue[data[0] % kCatalogue.size()];
    const std::size_t blockSize = 1 + data[1] % 64;
    const Bytes text(data + 2, data + size);

    const Bytes expected = model(conversion, text);
    check(convertInBlocks(conversion, text, kBlockSize) == expected,
          "whole text differs from the model");
    check(convertInBlocks(conversion, text, blockSize) == expected, "blocks change the output");

    if (conversion.routine == Routine::DecodeUtf8) {
        // Text made of ASCII and the 40 letters only: each byte from 0x80 up stands for a letter.
        Bytes utf8;
        for (unsigned char b : text) {
            if (b < 0x80) {
                utf8.push_back(b);
            } else {
                const auto sequence = utf8Of(kCzechRepertoire[b % kRepertoireSize]);
                utf8.insert(utf8.end(), sequence.begin(), sequence.end());
            }
        }
        const int back = conversionNumber(conversion.target, CodePage::U);
        const Bytes single = convertInBlocks(conversion, utf8, blockSize);
        check(convertInBlocks(*findConversion(back), single, blockSize) == utf8,
              "UTF-8 round trip differs");
    }
    return 0;
}
