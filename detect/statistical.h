// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/code_page.h"
#include "engine/file_error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brindel::detect {

// How many bytes of a file the statistical detection looks at: the start of the file, which
// then also feeds the conversion.
inline constexpr std::size_t kGuessSampleSize = 64 * 1024;

// The readings the statistical detection weighs, in the order in which it prefers one of two
// readings that fit equally well: W, L, I, K, K8, M, U.
inline constexpr std::array kGuessPages{engine::CodePage::W,  engine::CodePage::L,
                                        engine::CodePage::I,  engine::CodePage::K,
                                        engine::CodePage::K8, engine::CodePage::M,
                                        engine::CodePage::U};

// The margin, in bits, from which a guess is clear. Below it the two best readings are both
// plausible and a conversion would be a gamble.
inline constexpr double kClearMargin = 8.0;

// What a sample is, before any code page is chosen.
enum class SampleKind
{
    Empty,  // no bytes at all
    Ascii,  // 7-bit text: every code page reads it the same; nothing to convert
    Text,   // Czech or Slovak text in one of kGuessPages: see Guess::best
    Utf16,  // begins with a UTF-16 byte-order mark
    Binary, // control characters or NUL bytes: not text
    Unknown // 8-bit bytes that read as Czech or Slovak in no code page
};

struct Guess
{
    SampleKind kind = SampleKind::Empty;
    std::optional<engine::CodePage> best;     // for Text: the reading that fits best
    std::optional<engine::CodePage> runnerUp; // the best reading that differs from best's
    double margin = 0.0;                      // bits by which best fits better than runnerUp
    std::vector<engine::CodePage> sameReading; // other pages that read the sample exactly as best
    bool byteOrderMark = false;                 // begins with the UTF-8 byte-order mark
    bool validUtf8 = false;                     // non-ASCII bytes, all in valid UTF-8 sequences
    std::array<double, kGuessPages.size()> cost{}; // bits per reading, kGuessPages order
};

// Weighs how Czech or Slovak `sample` reads in each of kGuessPages, by letter-triple statistics
// learned from real text (detect/model/train_model.py), with a penalty for control characters,
// bytes a code page leaves unassigned and invalid UTF-8. Looks at most at the first
// kGuessSampleSize bytes. Never fails; allocates only for sameReading.
[[nodiscard]] Guess guessCodePage(std::span<const unsigned char> sample);

// True for Text whose margin is at least kClearMargin, or that begins with a UTF-8 byte-order
// mark.
[[nodiscard]] bool isClear(const Guess& guess) noexcept;

// True when `page` reads the sample as the guess's best reading does (best itself or one of
// sameReading). False unless the guess is Text.
[[nodiscard]] bool fits(const Guess& guess, engine::CodePage page) noexcept;

// True when code pages `a` and `b` give every byte of `sample` the same character (always for
// 7-bit samples). US reads only 7-bit samples.
[[nodiscard]] bool readSame(std::span<const unsigned char> sample, engine::CodePage a,
                            engine::CodePage b) noexcept;

// Reads up to kGuessSampleSize bytes from the start of a regular file. When the file cannot be
// opened or is not a regular file, the result holds the error that says why; a failing read
// throws engine::FileError.
[[nodiscard]] engine::OrFileError<std::vector<unsigned char>>
readGuessSample(const std::string& path);

} // namespace brindel::detect
