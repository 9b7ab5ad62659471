// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace brindel::engine {

// The dBase language-driver mark (header byte 29) chosen with the target code page.
enum class DbaseMark
{
    Keep,            // any other target: byte 29 stays as read
    Windows1250,     // 0x57
    Latin2,          // 0x1F
    Kamenicky,       // 0x20
};

struct DbaseChoices
{
    DbaseMark mark = DbaseMark::Keep;
    bool clearIndex = false; // "zruš index": header byte 28 := 0
};

// What a conversion reports to the window that runs it: its status, its progress, and the
// pauses in which the window handles pending events. The Qt main window implements it; tests
// and the command-line tool implement it with plain objects. All strings are UTF-8.
class ConversionHost
{
public:
    virtual ~ConversionHost() = default;

    // The status line's text.
    virtual void setStatusText(std::string_view text) = 0;
    // The per-file progress bar: a position outside 0..100 is held as the nearer bound.
    virtual void setProgressPosition(int position) = 0;
    // The position the bar holds.
    [[nodiscard]] virtual int progressPosition() const = 0;
    // The application title (shown in the window's title and the task bar).
    virtual void setApplicationTitle(std::string_view title) = 0;
    // Lets the window handle pending events between blocks.
    virtual void processMessages() = 0;
};

} // namespace brindel::engine
