/*
 * Watch makes a label selectable and focusable and filters its keys; on the copy key with nothing
 * selected, the filter puts the label's whole text on the clipboard and swallows the key.
 */
#include "valuecopier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

void CValueCopier::Watch(QLabel *label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    label->installEventFilter(this);
}

bool CValueCopier::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress ||
        !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy))
        return QObject::eventFilter(watched, event);
    auto *label = qobject_cast<QLabel *>(watched);
    // A selection falls through to the label, which copies just that.
    if (!label || label->hasSelectedText())
        return QObject::eventFilter(watched, event);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(label->text());
    return true;
}
