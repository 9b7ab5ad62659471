// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Throughput of the three block routines on one 31440-byte block of real Czech text.
//
//   brindel-bench-blocks [benchmark options] TEXT.utf8
//
// TEXT is UTF-8 Czech prose (the "UW" input). The Windows-1250 text ("WU" input) is its
// decoding, the 852 text ("LW" input) that remapped, so the three see the same letters. Each
// iteration converts one 31440-byte block, the next block of the text in turn: the same block
// over and over would let the branch predictor learn where its letters are, which real files do
// not allow. The MB/s column is decimal megabytes of input per second.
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

// The text cut into whole blocks (its last partial block left out), the text repeated when it
// is shorter than one block.
std::vector<Bytes> blocksOf(const Bytes& text)
{
    Bytes whole = text;
    while (whole.size() < kBlockSize) {
        whole.insert(whole.end(), text.begin(), text.end());
    }
    std::vector<Bytes> blocks;
    for (std::size_t at = 0; at + kBlockSize <= whole.size(); at += kBlockSize) {
        blocks.emplace_back(whole.begin() + static_cast<std::ptrdiff_t>(at),
                            whole.begin() + static_cast<std::ptrdiff_t>(at + kBlockSize));
    }
    return blocks;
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

    Bytes decodedText(text.size() + 1);
    {
        Utf8Decoder decoder(kCharTableW);
        std::size_t count = decoder.decode(text, decodedText);
        count += decoder.finish(std::span(decodedText).subspan(count));
        decodedText.resize(count);
    }
    Bytes latinText = decodedText;
    remapBlock(latinText, makeRemapTable(kCharTableW, kCharTableL));
    const std::vector<Bytes> utf8Blocks = blocksOf(text);
    const std::vector<Bytes> windowsBlocks = blocksOf(decodedText);
    const std::vector<Bytes> latinBlocks = blocksOf(latinText);

    std::size_t high = 0;
    for (unsigned char b : decodedText) {
        high += b >= 0x80 ? 1 : 0;
    }
    std::printf("%zu blocks of %zu bytes; %.1f %% of the Windows-1250 bytes from 0x80 up\n",
                windowsBlocks.size(), kBlockSize,
                100.0 * static_cast<double>(high) / static_cast<double>(decodedText.size()));

    // Remapping rewrites a block in place; running it again on its own output costs the same,
    // as every byte from 0x80 up stays from 0x80 up and the ASCII bytes stay where they were.
    benchmark::RegisterBenchmark("RemapBlocks/LW", [&](benchmark::State& state) {
        std::vector<Bytes> blocks = latinBlocks;
        const ByteMap map = makeRemapTable(kCharTableL, kCharTableW);
        std::size_t next = 0;
        for (auto _ : state) {
            remapBlock(blocks[next], map);
            benchmark::DoNotOptimize(blocks[next].data());
            benchmark::ClobberMemory();
            next = (next + 1) % blocks.size();
        }
        reportRate(state);
    });
    benchmark::RegisterBenchmark("DecodeUtf8/UW", [&](benchmark::State& state) {
        Utf8Decoder decoder(kCharTableW);
        Bytes out(kBlockSize + 1);
        std::size_t next = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(decoder.decode(utf8Blocks[next], out));
            benchmark::ClobberMemory();
            next = (next + 1) % utf8Blocks.size();
        }
        reportRate(state);
    });
    benchmark::RegisterBenchmark("EncodeUtf8/WU", [&](benchmark::State& state) {
        const Utf8Encoder encoder(kCharTableW);
        Bytes out(2 * kBlockSize);
        std::size_t next = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(encoder.encode(windowsBlocks[next], out));
            benchmark::ClobberMemory();
            next = (next + 1) % windowsBlocks.size();
        }
        reportRate(state);
    });
    // For scale: copying a block.
    benchmark::RegisterBenchmark("memcpy", [&](benchmark::State& state) {
        Bytes out(kBlockSize);
        std::size_t next = 0;
        for (auto _ : state) {
            std::memcpy(out.data(), windowsBlocks[next].data(), kBlockSize);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
            next = (next + 1) % windowsBlocks.size();
        }
        reportRate(state);
    });

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
