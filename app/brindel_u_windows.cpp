// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons of the two text windows, the mode switches and the menu "Pomoc".
#include "app/brindel_u.h"

#include "app/directory_text.h"
#include "app/drop_target.h"
#include "app/help_url.h"
#include "app/memo_text.h"
#include "app/toolkit/application.h"
#include "app/toolkit/dialogs.h"
#include "app/unit2.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <array>
#include <cstddef>
#include <optional>

namespace toolkit = brindel::app::toolkit;

namespace {

// The mode buttons of one group in the order file, window, directory.
using ModeButtons = std::array<QRadioButton*, 3>;

ModeButtons inputModes(const TForm1& window)
{
    return {window.RadioButton16, window.RadioButton17, window.RadioButton18};
}

ModeButtons outputModes(const TForm1& window)
{
    return {window.RadioButton19, window.RadioButton20, window.RadioButton21};
}

// Selects in `to` the partner of the button selected in `from`.
void selectPartner(const ModeButtons& from, const ModeButtons& to)
{
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i]->isChecked()) {
            toolkit::selectRadioButton(*to[i]);
            return;
        }
    }
}

} // namespace

void TForm1::Button1Click()
{
    if (const auto fileName = m_dialogs.runFileDialog(*OpenDialog1))
        loadInputWindow(*fileName);
}

void TForm1::loadInputWindow(const QString& fileName)
{
    brindel::app::loadMemo(*Memo1, fileName);
}

void TForm1::Button2Click()
{
    if (const auto fileName = m_dialogs.runFileDialog(*SaveDialog1))
        brindel::app::saveMemo(*Memo1, *fileName);
}

void TForm1::Button3Click()
{
    brindel::app::clearMemo(*Memo1);
}

void TForm1::Button5Click()
{
    if (const auto fileName = m_dialogs.runFileDialog(*SaveDialog1))
        brindel::app::saveMemo(*Memo2, *fileName);
}

void TForm1::Button6Click()
{
    brindel::app::clearMemo(*Memo2);
}

// The mode switches keep the input and the output mode paired. While the Convert command runs
// they are ignored: the group the user clicked goes back to its partner in the other group, so
// the mode, the name fields and the windows stay as the command left them.

void TForm1::RadioButton16Click()
{
    if (m_converting) {
        selectPartner(outputModes(*this), inputModes(*this));
        return;
    }
    toolkit::selectRadioButton(*RadioButton19);
    brindel::app::clearMemo(*Memo1);
    brindel::app::clearMemo(*Memo2);
    setStatusText({});
    toolkit::setPosition(*ProgressBar1, 0);
    toolkit::setPosition(*ProgressBar2, 0);
    if (const auto fileName = m_dialogs.runFileDialog(*OpenDialog1))
        takeSourceFile(*fileName);
}

void TForm1::takeSourceFile(const QString& fileName)
{
    Edit1->setText(fileName);
    Edit2->setText(fileName + QLatin1Char('2'));
}

void TForm1::RadioButton17Click()
{
    if (m_converting) {
        selectPartner(outputModes(*this), inputModes(*this));
        return;
    }
    toolkit::selectRadioButton(*RadioButton20);
}

void TForm1::RadioButton18Click()
{
    if (m_converting) {
        selectPartner(outputModes(*this), inputModes(*this));
        return;
    }
    toolkit::selectRadioButton(*RadioButton21);
    brindel::app::clearMemo(*Memo1);
    brindel::app::clearMemo(*Memo2);
    toolkit::setPosition(*ProgressBar1, 0);
    toolkit::setPosition(*ProgressBar2, 0);
    if (const auto fileName = m_dialogs.runFileDialog(*OpenDialog1))
        takeSourceDirectory(brindel::app::directoryText(*fileName));
}

void TForm1::takeSourceDirectory(const QString& directoryText)
{
    Edit1->setText(directoryText);
    Edit2->setText(directoryText);
}

void TForm1::RadioButton19Click()
{
    if (m_converting) {
        selectPartner(inputModes(*this), outputModes(*this));
        return;
    }
    toolkit::selectRadioButton(*RadioButton16);
}

void TForm1::RadioButton20Click()
{
    if (m_converting) {
        selectPartner(inputModes(*this), outputModes(*this));
        return;
    }
    toolkit::selectRadioButton(*RadioButton17);
}

void TForm1::RadioButton21Click()
{
    if (m_converting) {
        selectPartner(inputModes(*this), outputModes(*this));
        return;
    }
    toolkit::selectRadioButton(*RadioButton18);
}

void TForm1::connectDropTargets()
{
    using brindel::app::DropKind;
    using brindel::app::DropTarget;
    // A drop changes the name fields or the input window as a command does, so none is taken
    // while the Convert command runs (as the mode switches are ignored then).
    const auto whenIdle = [this](DropTarget::Accepts accepts) {
        return [this, accepts = std::move(accepts)](const QMimeData& dragged) {
            return m_converting ? std::nullopt : accepts(dragged);
        };
    };
    // Each drop runs inside the guard for unhandled errors, as the commands do: a file that
    // cannot be read gives the message "&Načti" gives.
    const auto guarded = [this](void (TForm1::*take)(const QString&)) {
        return [this, take](const QString& path) {
            toolkit::runGuarded(m_dialogs, [this, take, &path] { (this->*take)(path); });
        };
    };

    // The input window takes one file and loads it as "&Načti" does.
    const auto inputWindowTakes = [](const QMimeData& dragged) {
        return brindel::app::droppedPath(dragged, DropKind::File);
    };
    // "Zdroj:" takes one file in the file mode and one directory in the directory mode, and
    // fills both name fields as the mode's dialog does; in the window mode it takes nothing.
    const auto sourceFieldTakes = [this](const QMimeData& dragged) -> std::optional<QString> {
        if (RadioButton16->isChecked())
            return brindel::app::droppedPath(dragged, DropKind::File);
        if (RadioButton18->isChecked())
            return brindel::app::droppedPath(dragged, DropKind::Directory);
        return std::nullopt;
    };
    new DropTarget(*Memo1, *Memo1->viewport(), whenIdle(inputWindowTakes),
                   guarded(&TForm1::loadInputWindow));
    new DropTarget(*Edit1, *Edit1, whenIdle(sourceFieldTakes), guarded(&TForm1::takeDroppedSource));
}

void TForm1::takeDroppedSource(const QString& path)
{
    if (RadioButton18->isChecked())
        takeSourceDirectory(brindel::app::directoryTextOfDirectory(path));
    else
        takeSourceFile(path);
}

void TForm1::NapovedaClick()
{
    // Whether a browser opened the page is not looked at: a failure stays silent.
    QDesktopServices::openUrl(brindel::app::helpPageUrl());
}

void TForm1::oprogramuClick()
{
    if (m_aboutBox == nullptr)
        m_aboutBox = new TForm2(this);
    m_aboutBox->exec();
}
