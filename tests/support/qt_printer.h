// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/printer.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace brindel::test {

// One call on the printer, with its arguments (unused ones stay empty or 0).
struct PrinterCall
{
    QString operation; // "BeginDoc", "setFont", "TextHeight", "TextOut", "EndDoc"
    QString text;      // setFont: the font name; TextHeight, TextOut: the text
    int x = 0;         // TextOut
    int y = 0;         // TextOut
    int pointSize = 0; // setFont

    friend bool operator==(const PrinterCall&, const PrinterCall&) = default;
};

// A printer for the printing tests: records every call with its arguments, answers
// TextHeight with a configurable height, and can be told to fail at a given call.
class RecordingPrinter : public app::Printer
{
public:
    void BeginDoc() override;
    void setFont(const QString& name, int pointSize) override;
    [[nodiscard]] int TextHeight(const QString& text) override;
    void TextOut(int x, int y, const QString& text) override;
    void EndDoc() override;

    // What TextHeight returns (a negative value tests that the caller takes its absolute value).
    void setTextHeight(int height) noexcept { m_textHeight = height; }
    // The call with this index (0 = the first call) is recorded and then throws
    // app::PrintError(message).
    void throwAt(std::size_t callIndex, std::string message);

    [[nodiscard]] const std::vector<PrinterCall>& calls() const noexcept { return m_calls; }
    // The operations in order, e.g. {"BeginDoc", "setFont", "TextHeight", "TextOut", "EndDoc"}.
    [[nodiscard]] QStringList operations() const;
    // Only the TextOut calls.
    [[nodiscard]] std::vector<PrinterCall> textOuts() const;

private:
    void record(PrinterCall call);

    std::vector<PrinterCall> m_calls;
    int m_textHeight = 40;
    std::optional<std::size_t> m_failingCall;
    std::string m_failure;
};

// For QCOMPARE: "TextOut(100, 96, \"line\")" (caller frees with delete[]).
[[nodiscard]] char* toString(const PrinterCall& call);

} // namespace brindel::test
