// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace brindel::app {

namespace {

// One job at a time on the system's default printer, drawn in the printer's own dots.
class QtPrinter : public Printer
{
public:
    ~QtPrinter() override { discardJob(); }

    void BeginDoc() override
    {
        // A job left open by a failure is dropped, never handed to the printer half drawn.
        discardJob();
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull())
            throw PrintError("není nainstalována žádná tiskárna");
        m_printer = std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution);
        if (!m_printer->isValid() || !m_painter.begin(m_printer.get())) {
            m_printer.reset();
            throw PrintError(QStringLiteral("tiskárna „%1“ není dostupná")
                                 .arg(defaultPrinter.printerName())
                                 .toStdString());
        }
    }

    void setFont(const QString& name, int pointSize) override
    {
        requireJob();
        QFont font(name);
        font.setPointSize(pointSize);
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
        m_painter.setFont(font);
    }

    // The height of a line of the font (ascent plus descent), which every text of one line
    // shares, in printer dots.
    int TextHeight(const QString& /*text*/) override
    {
        requireJob();
        return m_painter.fontMetrics().height();
    }

    void TextOut(int x, int y, const QString& text) override
    {
        requireJob();
        // (x, y) is the top-left corner of the line; QPainter draws from the baseline.
        m_painter.drawText(x, y + m_painter.fontMetrics().ascent(), text);
    }

    void EndDoc() override
    {
        requireJob();
        const bool handedOver = m_painter.end();
        m_printer.reset();
        if (!handedOver)
            throw PrintError("tiskovou úlohu nelze předat tiskárně");
    }

private:
    void requireJob() const
    {
        if (!m_painter.isActive())
            throw PrintError("tisková úloha nebyla zahájena");
    }

    void discardJob()
    {
        if (m_painter.isActive()) {
            m_printer->abort();
            m_painter.end();
        }
        m_printer.reset();
    }

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
};

} // namespace

std::unique_ptr<Printer> makeDefaultPrinter()
{
    return std::make_unique<QtPrinter>();
}

} // namespace brindel::app
