// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace brindel::cli {

// Inputs smaller than this convert too fast to need a progress bar.
inline constexpr std::int64_t kProgressThreshold = 4 * 1024 * 1024;

// A one-line progress bar on standard error, redrawn in place when the percentage changes and
// erased at the end. Draws nothing unless it is enabled (standard error is a terminal) and the
// input is larger than kProgressThreshold.
class ProgressBar
{
public:
    ProgressBar(std::ostream& err, bool terminal, std::string label, std::int64_t inputSize);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    [[nodiscard]] bool active() const noexcept { return m_active; }
    // Shows `percent` (held within 0..100).
    void show(std::int64_t percent);
    // Erases the bar.
    void finish();

private:
    std::ostream& m_err;
    std::string m_label;
    bool m_active;
    int m_shown = -1;
};

} // namespace brindel::cli
