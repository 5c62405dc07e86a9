#include "ui/WindowAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface *windowAccessibleFor(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // Only for the object's own class, and only where that class derives
    // straight from QWidget: a dialog, menu or tooltip is a window too, and
    // Qt's own interface for it is the right one.
    if (!widget || !widget->isWindow() || className != QLatin1String(object->metaObject()->className())
        || object->metaObject()->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void exposePlainWindowsAsWindows()
{
    // Qt keeps each factory once, however many widgets install it.
    QAccessible::installFactory(windowAccessibleFor);
}
