// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/qt_printer.h"

#include <QTest>

namespace brindel::test {

// Every call is stored before the failure check, so the throwing call still appears in calls().
// The index is compared with size - 1, the position of the call just added. throwAt(0, ...) makes
// the first call throw, and the throw happens once only, since later calls get higher indices.
void RecordingPrinter::record(PrinterCall call)
{
    m_calls.push_back(std::move(call));
    if (m_failingCall && *m_failingCall == m_calls.size() - 1)
        throw app::PrintError(m_failure);
}

void RecordingPrinter::BeginDoc()
{
    record({QStringLiteral("BeginDoc"), {}, 0, 0, 0});
}

void RecordingPrinter::setFont(const QString& name, int pointSize)
{
    record({QStringLiteral("setFont"), name, 0, 0, pointSize});
}

// Returns the configured height (40 unless setTextHeight changed it) without measuring the text.
int RecordingPrinter::TextHeight(const QString& text)
{
    record({QStringLiteral("TextHeight"), text, 0, 0, 0});
    return m_textHeight;
}

void RecordingPrinter::TextOut(int x, int y, const QString& text)
{
    record({QStringLiteral("TextOut"), text, x, y, 0});
}

void RecordingPrinter::EndDoc()
{
    record({QStringLiteral("EndDoc"), {}, 0, 0, 0});
}

// Only one failing call is held, so a later throwAt replaces an earlier one.
void RecordingPrinter::throwAt(std::size_t callIndex, std::string message)
{
    m_failingCall = callIndex;
    m_failure = std::move(message);
}

QStringList RecordingPrinter::operations() const
{
    QStringList result;
    for (const PrinterCall& call : m_calls)
        result.append(call.operation);
    return result;
}

std::vector<PrinterCall> RecordingPrinter::textOuts() const
{
    std::vector<PrinterCall> result;
    for (const PrinterCall& call : m_calls) {
        if (call.operation == QLatin1String("TextOut"))
            result.push_back(call);
    }
    return result;
}

// The arguments shown depend on the operation, as in setFont("Courier", 10). BeginDoc and EndDoc
// show their name only.
char* toString(const PrinterCall& call)
{
    QString text = call.operation;
    if (call.operation == QLatin1String("setFont"))
        text += QStringLiteral("(\"%1\", %2)").arg(call.text).arg(call.pointSize);
    else if (call.operation == QLatin1String("TextOut"))
        text += QStringLiteral("(%1, %2, \"%3\")").arg(call.x).arg(call.y).arg(call.text);
    else if (call.operation == QLatin1String("TextHeight"))
        text += QStringLiteral("(\"%1\")").arg(call.text);
    return QTest::toString(text);
}

} // namespace brindel::test
