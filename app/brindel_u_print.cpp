// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the text windows.
#include "app/brindel_u.h"

#include "app/memo_text.h"
#include "app/printer.h"
#include "app/toolkit/dialogs.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>

namespace {

constexpr int kLeftEdge = 100;
constexpr int kPointSize = 10;

// 1.2 times the height, rounded to the nearest whole number, in exact integer arithmetic:
// 6h/5 never lies halfway between two whole numbers.
[[nodiscard]] std::int64_t lineHeight(int textHeight)
{
    return (6 * std::abs(static_cast<std::int64_t>(textHeight)) + 2) / 5;
}

} // namespace

void TForm1::Button4Click()
{
    PrintMemo(Memo1);
}

void TForm1::Button7Click()
{
    PrintMemo(Memo2);
}

void TForm1::PrintMemo(QPlainTextEdit* memo)
{
    // Every failure of the job, whatever raised it, ends here as one message.
    try {
        const QStringList lines = brindel::app::memoLines(*memo);
        if (lines.size() < 1) {
            m_dialogs.error(QStringLiteral("Nejsou žádná data! Počet řádků: ")
                            + QString::number(lines.size()));
            return;
        }
        m_printer.BeginDoc();
        m_printer.setFont(QStringLiteral("Courier New"), kPointSize);
        const std::int64_t height = lineHeight(m_printer.TextHeight(QStringLiteral("I")));
        // One page: lines below its printable area leave no mark. A position past the range of
        // the canvas is below every page, so the rest need not be drawn.
        for (std::int64_t y = 2 * height; const QString& line : lines) {
            if (y > std::numeric_limits<int>::max())
                break;
            m_printer.TextOut(kLeftEdge, static_cast<int>(y), line);
            y += height;
        }
        m_printer.EndDoc();
        m_dialogs.information(QStringLiteral("Tisknu, čekej..."));
    } catch (const std::exception& error) {
        m_dialogs.error(QStringLiteral("Tisk dává chybu: ") + QString::fromUtf8(error.what()));
    }
}
