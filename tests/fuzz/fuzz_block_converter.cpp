// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Fuzz target for the block routines. The first byte picks a conversion of the catalogue, the
// second how the rest is cut into blocks; the rest is the text. Checked:
// - every vector path the processor has (and the scalar one) gives what a plain byte-by-byte
//   model of the conversion gives;
// - the output does not depend on where the blocks are cut (a UTF-8 letter cut by a block end
//   is carried over);
// - UTF-8 text of ASCII and the 40 letters, decoded into Windows-1250 or ISO 8859-2 and encoded
//   again, comes back unchanged.
#include "engine/block_converter.h"
#include "engine/catalogue.h"
#include "support/block_model.h"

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

// Converts `in` in blocks of `blockSize` bytes (the last one shorter).
Bytes convertInBlocks(const Conversion& conversion, Bytes in, std::size_t blockSize,
                      SimdLevel level = bestSimdLevel())
{
    BlockConverter converter(conversion, level);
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

    const Bytes expected = brindel::test::modelConversion(conversion, text);
    for (const SimdLevel level : kSimdLevels) {
        if (!cpuSupports(level)) {
            continue;
        }
        check(convertInBlocks(conversion, text, kBlockSize, level) == expected,
              "whole text differs from the model");
        check(convertInBlocks(conversion, text, blockSize, level) == expected,
              "blocks change the output");
    }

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
