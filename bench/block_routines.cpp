// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Throughput of the three block routines, on every vector path this processor has, against
// memcpy of the same batches in the same run.
//
//   brindel-bench-blocks [benchmark options] TEXT.utf8
//
// TEXT is UTF-8 Czech prose (the "UW" input). The Windows-1250 text ("WU" input) is its
// decoding, the 852 text ("LW" input) that remapped, so the three see the same letters. Each
// iteration converts one batch (kBatchBlocks blocks of 31440 bytes, block by block, as the file
// driver does), the next batch of the text in turn: the same block over and over would let the
// branch predictor learn where its letters are, which real files do not allow. memcpy copies the
// same batches. After Google Benchmark's own table, a summary gives each routine's rate in GB/s
// (decimal gigabytes of input per second of CPU time) and its ratio to memcpy; with
// --benchmark_repetitions=N the medians of the repetitions.
#include "engine/batch_conversion.h"
#include "engine/block_converter.h"
#include "engine/catalogue.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace brindel::engine;
using Bytes = std::vector<unsigned char>;

constexpr std::size_t kBatchSize = kBatchBlocks * kBlockSize;

// The text cut into whole batches (its last partial batch left out), the text repeated when it
// is shorter than two batches.
std::vector<Bytes> batchesOf(const Bytes& text)
{
    Bytes whole = text;
    while (whole.size() < 2 * kBatchSize) {
        whole.insert(whole.end(), text.begin(), text.end());
    }
    std::vector<Bytes> batches;
    for (std::size_t at = 0; at + kBatchSize <= whole.size(); at += kBatchSize) {
        batches.emplace_back(whole.begin() + static_cast<std::ptrdiff_t>(at),
                             whole.begin() + static_cast<std::ptrdiff_t>(at + kBatchSize));
    }
    return batches;
}

void reportRate(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kBatchSize));
}

// Google Benchmark's console table, and each run's rate kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            const bool median =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred ||
                rate == run.counters.end()) {
                continue;
            }
            // With --benchmark_repetitions the median of the repetitions counts.
            const std::string name = run.run_name.str();
            if (m_rates.count(name) == 0) {
                m_order.push_back(name);
            }
            if (median || m_medians.count(name) == 0) {
                m_rates[name] = rate->second.value / 1e9;
            }
            if (median) {
                m_medians.insert(name);
            }
        }
    }

    void printSummary() const
    {
        const auto memcpyRate = m_rates.find("memcpy");
        std::printf("\n%-28s %8s %10s\n", "routine/path", "GB/s", "of memcpy");
        for (const std::string& name : m_order) {
            const double rate = m_rates.at(name);
            if (memcpyRate != m_rates.end() && memcpyRate->second > 0) {
                std::printf("%-28s %8.2f %9.0f %%\n", name.c_str(), rate,
                            100.0 * rate / memcpyRate->second);
            } else {
                std::printf("%-28s %8.2f\n", name.c_str(), rate);
            }
        }
    }

private:
    std::map<std::string, double> m_rates;
    std::set<std::string> m_medians;
    std::vector<std::string> m_order;
};

// Registers one routine on one path: every iteration converts the next batch block by block.
void registerRoutine(const std::string& name, const char* code, SimdLevel level,
                     const std::vector<Bytes>& input)
{
    benchmark::RegisterBenchmark(
        (name + "/" + std::string(simdLevelName(level))).c_str(),
        [code, level, &input](benchmark::State& state) {
            // Remapping rewrites a batch in place; running it again on its own output costs
            // the same, as every byte from 0x80 up stays from 0x80 up.
            std::vector<Bytes> batches = input;
            BlockConverter converter(*findConversion(conversionNumberForCode(code)), level);
            std::size_t next = 0;
            for (auto _ : state) {
                Bytes& batch = batches[next];
                for (std::size_t at = 0; at < kBatchSize; at += kBlockSize) {
                    const auto out =
                        converter.convert(std::span(batch).subspan(at, kBlockSize));
                    benchmark::DoNotOptimize(out.data());
                }
                benchmark::ClobberMemory();
                next = (next + 1) % batches.size();
            }
            reportRate(state);
        });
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
    const std::vector<Bytes> utf8Batches = batchesOf(text);
    const std::vector<Bytes> windowsBatches = batchesOf(decodedText);
    const std::vector<Bytes> latinBatches = batchesOf(latinText);

    std::size_t high = 0;
    for (unsigned char b : decodedText) {
        high += b >= 0x80 ? 1 : 0;
    }
    std::printf("batches of %zu bytes; %.1f %% of the Windows-1250 bytes from 0x80 up; "
                "fastest path here: %s\n",
                kBatchSize,
                100.0 * static_cast<double>(high) / static_cast<double>(decodedText.size()),
                std::string(simdLevelName(bestSimdLevel())).c_str());

    for (const SimdLevel level : kSimdLevels) {
        if (!cpuSupports(level)) {
            std::printf("skipped: this processor has no %s path\n",
                        std::string(simdLevelName(level)).c_str());
            continue;
        }
        registerRoutine("RemapBlocks/LW", "LW", level, latinBatches);
        registerRoutine("DecodeUtf8/UW", "UW", level, utf8Batches);
        registerRoutine("EncodeUtf8/WU", "WU", level, windowsBatches);
    }
    // For scale: copying the same batches.
    benchmark::RegisterBenchmark("memcpy", [&](benchmark::State& state) {
        Bytes out(kBatchSize);
        std::size_t next = 0;
        for (auto _ : state) {
            std::memcpy(out.data(), windowsBatches[next].data(), kBatchSize);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
            next = (next + 1) % windowsBatches.size();
        }
        reportRate(state);
    });

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
