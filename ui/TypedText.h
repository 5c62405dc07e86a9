#pragma once

#include <QKeyEvent>

// Whether a key press would type text into a field: a printable character
// without Ctrl or Alt, which would make it a shortcut instead.
inline bool typesText(const QKeyEvent *event)
{
    return !event->text().isEmpty() && event->text().at(0).isPrint()
           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
