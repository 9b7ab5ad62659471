// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/block_converter.h"
#include "engine/byte_buffer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace brindel::engine {

// How many blocks are read and written with one system call: a call per 31440 bytes costs more
// than converting them.
inline constexpr std::size_t kBatchBlocks = 8;

// Converts a whole input through `converter`, kBatchBlocks blocks at a time.
//
// `batch` holds kBatchBlocks * kBlockSize bytes and receives every read; `read(batch)` fills it
// as far as the input goes and returns the count, less than the batch only at the input's end.
// Each 31440-byte block is converted on its own; the batch's converted bytes go out with one
// `write(bytes)`, after which `blockWritten(count)` runs once for each block with the bytes
// written for it. A UTF-8 lead byte held back at the end of the input is written and counted
// with the last block. Remapping rewrites the batch in place; the other conversions write each
// block straight into `output`, which is sized here once for the whole run.
template <typename Read, typename Write, typename BlockWritten>
void convertBatches(BlockConverter& converter, std::span<unsigned char> batch, ByteBuffer& output,
                    Read&& read, Write&& write,
                    BlockWritten&& blockWritten)
{
    std::array<std::size_t, kBatchBlocks> written{};
    const bool inPlace = converter.convertsInPlace();
    if (!inPlace) {
        // Block b starts at most outputBound of the blocks before it (plus a held-back lead
        // byte) into the output and needs outputBound(kBlockSize) from there.
        output.reserve(converter.outputBound(batch.size()) + 1);
    }
    const std::span<unsigned char> out = output.span();
    for (;;) {
        const std::size_t count = read(batch);
        if (count == 0) {
            break;
        }
        const bool atEnd = count < batch.size();
        const std::size_t blocks = (count + kBlockSize - 1) / kBlockSize;
        std::size_t produced = 0;
        for (std::size_t b = 0; b < blocks; ++b) {
            const std::size_t start = b * kBlockSize;
            const std::span<unsigned char> block =
                batch.subspan(start, std::min(kBlockSize, count - start));
            if (inPlace) {
                written[b] = converter.convert(block).size();
            } else {
                written[b] = converter.convertInto(block, out.subspan(produced));
                produced += written[b];
            }
        }
        if (atEnd && !inPlace) {
            const std::size_t rest = converter.finishInto(out.subspan(produced));
            produced += rest;
            written[blocks - 1] += rest;
        }
        write(inPlace ? std::span<const unsigned char>(batch.first(count))
                      : std::span<const unsigned char>(out.first(produced)));
        for (std::size_t b = 0; b < blocks; ++b) {
            blockWritten(written[b]);
        }
        if (atEnd) {
            return;
        }
    }
    // The input ended on a batch boundary; a lead byte held back from the last block is still
    // to be written.
    const std::span<const unsigned char> rest = converter.finish();
    if (!rest.empty()) {
        write(rest);
        blockWritten(rest.size());
    }
}

} // namespace brindel::engine
