// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/status_line.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace brindel::app {

StatusLine::StatusLine(QWidget* parent) : QWidget(parent)
{
    // Any width the status bar gives it: its text never asks for more.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatusLine::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // A rich-text tooltip of the escaped text, so the tooltip too shows "<b>" as typed (a
    // plain tooltip holding a tag would be taken for rich text).
    setToolTip(text.isEmpty()
                   ? QString()
                   : QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>"));
    update();
}

QString StatusLine::shownText() const
{
    return fontMetrics().elidedText(m_text, Qt::ElideMiddle, contentsRect().width());
}

QSize StatusLine::sizeHint() const
{
    return {0, fontMetrics().height()};
}

QSize StatusLine::minimumSizeHint() const
{
    return sizeHint();
}

void StatusLine::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Drawn without Qt::TextShowMnemonic, so an "&" shows as typed too.
    style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), shownText(), QPalette::WindowText);
}

} // namespace brindel::app
