// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/simd_level.h"

#include <cstdlib>

namespace brindel::engine {

// Any value outside the four enumerators falls through the switch to "scalar"; chooseLevel relies
// on these exact lower-case names to match BRINDEL_SIMD.
std::string_view simdLevelName(SimdLevel level) noexcept
{
    switch (level) {
    case SimdLevel::Scalar:
        return "scalar";
    case SimdLevel::Ssse3:
        return "ssse3";
    case SimdLevel::Avx2:
        return "avx2";
    case SimdLevel::Avx512:
        return "avx512";
    }
    return "scalar";
}

// On x86, a value outside the enumerators gives false; on any other processor only Scalar is
// reported as supported.
bool cpuSupports(SimdLevel level) noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    switch (level) {
    case SimdLevel::Scalar:
        return true;
    case SimdLevel::Ssse3:
        return __builtin_cpu_supports("ssse3");
    case SimdLevel::Avx2:
        return __builtin_cpu_supports("avx2");
    case SimdLevel::Avx512:
        // The compiler's feature checks include the operating system's support for the
        // 512-bit registers.
        return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
               __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2") &&
               __builtin_cpu_supports("popcnt");
    }
    return false;
#else
    return level == SimdLevel::Scalar;
#endif
}

namespace {

SimdLevel chooseLevel() noexcept
{
    SimdLevel cap = SimdLevel::Avx512;
    // The match is exact and case-sensitive. An unknown or empty value leaves the cap at Avx512,
    // so the fastest supported level is chosen.
    if (const char* wanted = std::getenv("BRINDEL_SIMD")) {
        for (const SimdLevel level : kSimdLevels) {
            if (simdLevelName(level) == wanted) {
                cap = level;
            }
        }
    }
    SimdLevel best = SimdLevel::Scalar;
    // Walks slowest first and keeps the last level at or below the cap that the processor runs.
    // With BRINDEL_SIMD=avx2 on a machine with AVX-512, best ends at Avx2.
    for (const SimdLevel level : kSimdLevels) {
        if (level <= cap && cpuSupports(level)) {
            best = level;
        }
    }
    return best;
}

} // namespace

SimdLevel bestSimdLevel() noexcept
{
    // Initialized once, thread-safely, on the first call, so a change to BRINDEL_SIMD after that
    // has no effect.
    static const SimdLevel level = chooseLevel();
    return level;
}

} // namespace brindel::engine
