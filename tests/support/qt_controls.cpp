// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/qt_controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace brindel::test {

// The failure is recorded through QTest first, so it shows in the test report, and only then
// thrown, so the caller never gets a null control. The message names the control, the type and the
// window's object name.
void failMissingControl(const QObject& window, const char* name, const char* type)
{
    const QByteArray message = QByteArray("no control \"") + name + "\" of type " + type + " in " +
                               window.objectName().toUtf8();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
    throw MissingControl(message.toStdString());
}

void clickIndicator(QRadioButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    // The indicator rectangle comes from the button's own style, using an option filled from the
    // button, so the click point follows the style and size the test runs with.
    const QRect indicator =
        button.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &button);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

std::shared_ptr<MessageBoxSeen> answerNextMessageBox(const QString& buttonText)
{
    // The shared record is captured by the lambda and returned to the test, so it lives as long as
    // either needs it.
    auto seen = std::make_shared<MessageBoxSeen>();
    // The timer is parented to the application, so it outlives this call.
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    // With a zero interval the lambda runs on every pass of the event loop. This includes the loop
    // run by the box's blocking call, and it keeps running until a visible modal box is found.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, seen, buttonText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return; // not up yet: the timer tries again on the next pass of the event loop
        timer->stop();
        // deleteLater rather than delete, because the timer's own timeout is still being handled
        // here.
        timer->deleteLater();
        seen->icon = box->icon();
        seen->text = box->text();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            // Mnemonics are stripped, so "&Ano" is recorded and matched as "Ano".
            const QString text = button->text().remove(QLatin1Char('&'));
            seen->buttons.append(text);
            if (text == buttonText)
                chosen = button;
        }
        // An empty buttonText picks the button only when the box has exactly one. With several
        // buttons, the box stays open.
        if (buttonText.isEmpty() && box->buttons().size() == 1)
            chosen = box->buttons().first();
        if (chosen == nullptr)
            return; // unanswered: the test's time-out reports the box nobody closed
        // Marked answered before the click, which ends the box's modal loop.
        seen->answered = true;
        chosen->click();
    });
    timer->start();
    return seen;
}

QStringList visibleTopLevelWindows()
{
    QStringList names;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            // Windows without an object name are reported by their title.
            names.append(widget->objectName().isEmpty() ? widget->windowTitle()
                                                        : widget->objectName());
        }
    }
    return names;
}

} // namespace brindel::test
