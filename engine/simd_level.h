// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace brindel::engine {

// The instruction sets the block routines have a path for, slowest first. The converters use
// the fastest one the processor has, chosen once per run; tests and benchmarks may ask for any
// level the processor supports.
enum class SimdLevel {
    Scalar, // eight bytes at a time in plain C++, on any processor
    Ssse3,  // 16-byte shuffles
    Avx2,   // 32-byte shuffles
    Avx512, // 64-byte byte permutes and compression: AVX-512 BW with VBMI and VBMI2, and BMI2
};

inline constexpr std::array<SimdLevel, 4> kSimdLevels{SimdLevel::Scalar, SimdLevel::Ssse3,
                                                       SimdLevel::Avx2, SimdLevel::Avx512};

[[nodiscard]] std::string_view simdLevelName(SimdLevel level) noexcept;
// True when this processor (and its operating system) can run the level's instructions.
[[nodiscard]] bool cpuSupports(SimdLevel level) noexcept;
// The fastest supported level, determined on the first call. The environment variable
// BRINDEL_SIMD (scalar, ssse3, avx2, avx512) caps it, for comparing the paths on one machine.
[[nodiscard]] SimdLevel bestSimdLevel() noexcept;

} // namespace brindel::engine
