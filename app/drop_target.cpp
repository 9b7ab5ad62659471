// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/drop_target.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace brindel::app {

std::optional<QString> droppedPath(const QMimeData& data, DropKind kind)
{
    const QList<QUrl> urls = data.urls();
    // Exactly one URL is required, and it must name a local file before it is converted, so a
    // remote link or a drag of several files is refused outright.
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QString path = urls.front().toLocalFile();
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    // QFileInfo::isDir is false for a path that does not exist, so the file kind also accepts a
    // missing name and leaves the error to the command that uses it.
    const bool wanted = kind == DropKind::Directory ? info.isDir() : !info.isDir();
    return wanted ? std::optional(path) : std::nullopt;
}

DropTarget::DropTarget(QWidget& widget, QWidget& receiver, Accepts accepts, Take take)
    : QObject(&widget), m_accepts(std::move(accepts)), m_take(std::move(take))
{
    widget.setAcceptDrops(true);
    receiver.setAcceptDrops(true);
    widget.installEventFilter(this);
    // When the receiver is the widget itself, the filter installed above already covers it.
    if (&receiver != &widget)
        receiver.installEventFilter(this);
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // DragEnter and DragMove events derive from QDropEvent in Qt, so the cast holds for all three
    // types.
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (data == nullptr || !data->hasUrls())
        return false;

    const std::optional<QString> path = m_accepts(*data);
    if (!path) {
        drop->ignore();
        // Returning true keeps the refused event from the widget.
        return true;
    }
    // A copy of the name is all the window takes; the dragged file stays where it is.
    if (drop->possibleActions().testFlag(Qt::CopyAction))
        drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Enter and move only accept, and the path is taken only at the drop, so `accepts` is asked
    // again there.
    if (type == QEvent::Drop)
        m_take(*path);
    return true;
}

} // namespace brindel::app
