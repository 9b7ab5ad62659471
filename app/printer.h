// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

namespace brindel::app {

// A print job on one page canvas, in the printer's device units. Each operation throws
// PrintError (or another std::exception) when it fails.
class Printer
{
public:
    virtual ~Printer() = default;

    // Starts a job on the current printer (the system's default).
    virtual void BeginDoc() = 0;
    // Sets the canvas font: a family name and a size in points, no style.
    virtual void setFont(const QString& name, int pointSize) = 0;
    // The height of `text` in the current font, in device units.
    [[nodiscard]] virtual int TextHeight(const QString& text) = 0;
    // Draws `text` with its top-left corner at (x, y).
    virtual void TextOut(int x, int y, const QString& text) = 0;
    // Ends the job and hands it to the printer.
    virtual void EndDoc() = 0;
};

class PrintError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The system's default printer through Qt PrintSupport.
[[nodiscard]] std::unique_ptr<Printer> makeDefaultPrinter();

} // namespace brindel::app
