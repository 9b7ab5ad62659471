// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress.h"

#include <algorithm>
#include <ostream>

namespace brindel::cli {

namespace {

constexpr int kBarWidth = 30;
// Carriage return, then "erase to the end of the line".
constexpr const char* kEraseLine = "\r\033[K";

} // namespace

// The bar is switched on once, here: only when the caller says standard error is a terminal and
// the input is strictly larger than kProgressThreshold; otherwise show and finish write nothing.
ProgressBar::ProgressBar(std::ostream& err, bool terminal, std::string label,
                         std::int64_t inputSize)
    : m_err(err), m_label(std::move(label)), m_active(terminal && inputSize > kProgressThreshold)
{
}

ProgressBar::~ProgressBar()
{
    // Erases a bar that is still drawn when the object goes away, such as when TerminalHost
    // replaces or resets it.
    finish();
}

void ProgressBar::show(std::int64_t percent)
{
    if (!m_active) {
        return;
    }
    const int held = static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
    // m_shown starts at -1, so the first call always draws, and a repeated percentage is not
    // redrawn.
    if (held == m_shown) {
        return;
    }
    m_shown = held;
    // Rounds down: 33% gives 33 * 30 / 100 = 9 '#' cells and 21 '.' cells.
    const int filled = held * kBarWidth / 100;
    m_err << kEraseLine << "brindel-convert: " << m_label << " ["
          << std::string(static_cast<std::size_t>(filled), '#')
          << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << held << "%"
          << std::flush;
}

void ProgressBar::finish()
{
    if (m_active && m_shown >= 0) {
        m_err << kEraseLine << std::flush;
    }
    // Back to -1, so a second finish, such as from the destructor, writes nothing, and the next
    // show redraws.
    m_shown = -1;
}

} // namespace brindel::cli
