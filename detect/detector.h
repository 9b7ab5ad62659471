// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/code_page.h"
#include "engine/file_error.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brindel::detect {

// How many bytes of a file the detection looks at.
inline constexpr std::size_t kSampleSize = 3000;

// The seven candidate code pages, in the order the winner is chosen and the statistics are
// written: K, L, W, I, K8, M, U.
inline constexpr std::array kCandidates{engine::CodePage::K,  engine::CodePage::L,
                                        engine::CodePage::W,  engine::CodePage::I,
                                        engine::CodePage::K8, engine::CodePage::M,
                                        engine::CodePage::U};

struct Detection
{
    std::array<int, 7> counts{}; // marker bytes found, in kCandidates order
    std::optional<engine::CodePage> winner; // highest count, first in order on ties; none if all 0
};

// Counts the marker bytes of `sample` and chooses the winner.
[[nodiscard]] Detection countMarkers(std::span<const unsigned char> sample) noexcept;

// "Autodetekce: kameník-<K> latin 852-<L> win 1250-<W> iso 8859_2-<I> KOI8-<K8> mac-<M> utf8-<U>"
// (UTF-8).
[[nodiscard]] std::string statisticsText(const Detection& detection);

// Reads the sample: up to kSampleSize bytes from the start of the file, in one read. When the
// file cannot be opened or is not a regular file, the result holds the reason instead; a
// failing read throws engine::FileError.
[[nodiscard]] engine::OrFileError<std::vector<unsigned char>> readSample(const std::string& path);

} // namespace brindel::detect
