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
// The page size that writes of converted output keep to (see convertBatches).
inline constexpr std::size_t kWritePage = 4096;

// Converts a whole input through `converter`, kBatchBlocks blocks at a time.
//
// `batch` holds kBatchBlocks * kBlockSize bytes and receives every read; `read(batch)` fills it
// as far as the input goes and returns the count, less than the batch only at the input's end.
// Each 31440-byte block is converted on its own; the batch's converted bytes go out with one
// `write(bytes)`, after which `blockWritten(count)` runs once for each block with the bytes
// converted for it. Converted output that is not the same size as its input (UTF-8) is written
// in whole pages: the bytes past the last whole page open the next write, and the last write
// takes the rest. A UTF-8 lead byte held back at the end of the input is written and counted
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
        // byte and the tail carried from the batch before) into the output and needs
        // outputBound(kBlockSize) from there.
        output.reserve(kWritePage + converter.outputBound(batch.size()) + 1);
    }
    const std::span<unsigned char> out = output.span();
    // Converted bytes past the last whole page of the output so far: they open the next write,
    // so that every write but the last covers whole pages of the target, as a plain copy's do.
    std::size_t carried = 0;
    for (;;) {
        const std::size_t count = read(batch);
        if (count == 0) {
            break;
        }
        const bool atEnd = count < batch.size();
        const std::size_t blocks = (count + kBlockSize - 1) / kBlockSize;
        std::size_t produced = carried;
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
        if (inPlace) {
            write(batch.first(count));
        } else if (atEnd) {
            const std::size_t rest = converter.finishInto(out.subspan(produced));
            produced += rest;
            written[blocks - 1] += rest;
            write(out.first(produced));
        } else {
            const std::size_t whole = produced - produced % kWritePage;
            write(out.first(whole));
            carried = produced - whole;
            std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(whole), carried, out.begin());
        }
        for (std::size_t b = 0; b < blocks; ++b) {
            blockWritten(written[b]);
        }
        if (atEnd) {
            return;
        }
    }
    // The input ended on a batch boundary: the carried tail, and a lead byte held back from the
    // last block, are still to be written.
    if (inPlace) {
        return;
    }
    const std::size_t rest = converter.finishInto(out.subspan(carried));
    if (carried + rest > 0) {
        write(out.first(carried + rest));
    }
    if (rest > 0) {
        blockWritten(rest);
    }
}

} // namespace brindel::engine
