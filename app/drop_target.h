// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace brindel::app {

// What a drop target takes.
enum class DropKind
{
    File,      // one local file: any name that is not a directory (a file that cannot be read
               // is taken, so that using it reports the error as the window's commands do)
    Directory, // one existing local directory
};

// The local path of dragged data that holds exactly one URL, a local file of the wanted kind;
// nullopt for anything else: no URL, several, a URL that is not a local file, the other kind.
[[nodiscard]] std::optional<QString> droppedPath(const QMimeData& data, DropKind kind);

// Takes files dropped on a widget. A drag whose data holds URLs is accepted at once when
// `accepts` gives a path for it, and ignored otherwise, so that the cursor shows the refusal
// and the widget itself (a text field would insert the URLs as text) never sees it; a drop of
// accepted data runs `take` with the path. Drags without URLs, plain text say, are left to the
// widget. The target is the widget's child and lives as long as it.
class DropTarget : public QObject
{
    Q_OBJECT

public:
    using Accepts = std::function<std::optional<QString>(const QMimeData&)>;
    using Take = std::function<void(const QString&)>;

    // `receiver`: the widget itself or, for a scroll area, its viewport, which gets the events.
    DropTarget(QWidget& widget, QWidget& receiver, Accepts accepts, Take take);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Accepts m_accepts;
    Take m_take;
};

} // namespace brindel::app
