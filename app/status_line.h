// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace brindel::app {

// The one text field of the status line. It shows its text as plain text (a name holding "<b>"
// shows those characters), on one line, elided in the middle when the field is too narrow,
// with the whole text as its tooltip. Its size hint does not follow the text, so no text ever
// makes the window wider.
class StatusLine : public QWidget
{
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    // Replaces the text.
    void setText(const QString& text);
    // The whole text, as set.
    [[nodiscard]] QString text() const { return m_text; }
    // The text as the field shows it at its present width.
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace brindel::app
