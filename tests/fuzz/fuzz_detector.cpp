// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Fuzz target for the statistical code-page detection. Checked on any bytes:
// - the guess is consistent: a best reading exactly for text, a runner-up that reads the
//   sample differently from the best, readings listed as the same that do read it the same,
//   a margin that is not negative;
// - only the first 64 KB count: the sample with more bytes behind it gives the same guess;
// - the marker rule of the window's Autodetekce runs on the same bytes without failing.
#include "detect/detector.h"
#include "detect/statistical.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

using namespace brindel::detect;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_detector: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const unsigned char> sample(data, size);
    const Guess guess = guessCodePage(sample);
    check(guess.best.has_value() == (guess.kind == SampleKind::Text), "best exactly for text");
    check(guess.margin >= 0.0, "a margin that is not negative");
    if (guess.best) {
        for (const auto page : guess.sameReading) {
            check(readSame(sample, *guess.best, page), "a same reading that differs");
        }
        if (guess.runnerUp) {
            check(!readSame(sample, *guess.best, *guess.runnerUp), "a runner-up that reads alike");
            check(!fits(guess, *guess.runnerUp), "a runner-up that fits");
        }
    }
    if (size >= kGuessSampleSize) {
        std::vector<unsigned char> longer(sample.begin(), sample.end());
        longer.insert(longer.end(), 100, 0xE1);
        const Guess again = guessCodePage(longer);
        check(again.kind == guess.kind && again.best == guess.best &&
                  again.margin == guess.margin,
              "bytes behind the first 64 KB changed the guess");
    }
    const Detection markers = countMarkers(sample);
    int total = 0;
    for (const int count : markers.counts) {
        total += count;
    }
    check(total >= 0 && static_cast<std::size_t>(total) <= size, "marker counts out of range");
    return 0;
}
