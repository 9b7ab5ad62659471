// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Throughput of the three block routines on one 31440-byte block of real Czech text.
//
//   brindel-bench-blocks [benchmark options] TEXT.utf8
//
// TEXT is UTF-8 Czech prose (the "UW" input). The Windows-1250 block ("WU" input) is its
// decoding, the 852 block ("LW" input) that block remapped, so the three see the same letters.
// The MB/s column is decimal megabytes of input per second.
#include "engine/block_converter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace {

using namespace brindel::engine;
using Bytes = std::vector<unsigned char>;

// Up to one block from the start of `text`, the text repeated when it is shorter.
Bytes firstBlock(const Bytes& text)
{
    Bytes block;
    while (block.size() < kBlockSize) {
        const std::size_t take = std::min(text.size(), kBlockSize - block.size());
        block.insert(block.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(take));
    }
    return block;
}

void reportRate(benchmark::State& state)
{
    const auto bytes = static_cast<double>(state.iterations()) * static_cast<double>(kBlockSize);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " [benchmark options] TEXT.utf8\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const Bytes text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open() || text.empty()) {
        std::cerr << argv[0] << ": cannot read " << argv[1] << "\n";
        return 1;
    }

    const Bytes utf8Block = firstBlock(text);
    Bytes decodedText(text.size() + 1);
    {
        Utf8Decoder decoder(kCharTableW);
        std::size_t count = decoder.decode(text, decodedText);
        count += decoder.finish(std::span(decodedText).subspan(count));
        decodedText.resize(count);
    }
    const Bytes windowsBlock = firstBlock(decodedText);
    Bytes latinBlock = windowsBlock;
    remapBlock(latinBlock, makeRemapTable(kCharTableW, kCharTableL));

    std::size_t high = 0;
    for (unsigned char b : windowsBlock) {
        high += b >= 0x80 ? 1 : 0;
    }
    std::printf("block of %zu bytes, %.1f %% of them from 0x80 up in Windows-1250\n", kBlockSize,
                100.0 * static_cast<double>(high) / static_cast<double>(kBlockSize));

    // Remapping rewrites the block in place; running it again on its own output costs the same,
    // as every byte from 0x80 up stays from 0x80 up and the ASCII bytes stay where they were.
    benchmark::RegisterBenchmark("RemapBlocks/LW", [&](benchmark::State& state) {
        Bytes block = latinBlock;
        const ByteMap map = makeRemapTable(kCharTableL, kCharTableW);
        for (auto _ : state) {
            remapBlock(block, map);
            benchmark::DoNotOptimize(block.data());
            benchmark::ClobberMemory();
        }
        reportRate(state);
    });
    benchmark::RegisterBenchmark("DecodeUtf8/UW", [&](benchmark::State& state) {
        Utf8Decoder decoder(kCharTableW);
        Bytes out(kBlockSize + 1);
        for (auto _ : state) {
            benchmark::DoNotOptimize(decoder.decode(utf8Block, out));
            benchmark::ClobberMemory();
        }
        reportRate(state);
    });
    benchmark::RegisterBenchmark("EncodeUtf8/WU", [&](benchmark::State& state) {
        const Utf8Encoder encoder(kCharTableW);
        Bytes out(2 * kBlockSize);
        for (auto _ : state) {
            benchmark::DoNotOptimize(encoder.encode(windowsBlock, out));
            benchmark::ClobberMemory();
        }
        reportRate(state);
    });
    // For scale: copying the block.
    benchmark::RegisterBenchmark("memcpy", [&](benchmark::State& state) {
        Bytes out(kBlockSize);
        for (auto _ : state) {
            std::memcpy(out.data(), windowsBlock.data(), kBlockSize);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        reportRate(state);
    });

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
