// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/toolkit/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace brindel::app::toolkit {

namespace {

// The program's texts break their lines with a carriage return, which a Qt label does not show
// as a break.
QString displayed(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, displayed(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void QtDialogs::information(const QString& text)
{
    showBox(m_parent, QMessageBox::Information, QStringLiteral("Informace"), text);
}

void QtDialogs::warning(const QString& text)
{
    showBox(m_parent, QMessageBox::Warning, QStringLiteral("Upozornění"), text);
}

void QtDialogs::error(const QString& text)
{
    showBox(m_parent, QMessageBox::Critical, QStringLiteral("Chyba"), text);
}

bool QtDialogs::unhandledError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Chyba"), displayed(text), QMessageBox::NoButton,
                    m_parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* goOn = box.addButton(QStringLiteral("&Pokračovat"), QMessageBox::AcceptRole);
    QPushButton* end = box.addButton(QStringLiteral("&Ukončit"), QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    // Closing the box any other way (Escape, the window manager) goes on, never ends.
    box.setEscapeButton(goOn);
    box.exec();
    return box.clickedButton() != end;
}

std::optional<QString> QtDialogs::runFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

LazyFileDialog::LazyFileDialog(QWidget* parent, QString objectName,
                               std::function<void(QFileDialog&)> setUp)
    : m_parent(parent), m_objectName(std::move(objectName)), m_setUp(std::move(setUp))
{
}

QFileDialog& LazyFileDialog::operator*()
{
    if (m_dialog == nullptr) {
        m_dialog = new QFileDialog(m_parent);
        m_dialog->setObjectName(m_objectName);
        // Qt restores the directory of an earlier run from its settings; the program keeps
        // nothing between runs, so a dialog starts where the toolkit's default puts it.
        m_dialog->setDirectory(QDir::currentPath());
        m_setUp(*m_dialog);
    }
    return *m_dialog;
}

} // namespace brindel::app::toolkit
