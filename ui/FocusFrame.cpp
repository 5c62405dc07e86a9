#include "ui/FocusFrame.h"

#include <QPainter>
#include <QWidget>

void paintFocusFrame(QWidget *widget, QPalette::ColorRole textRole, int inset)
{
    QPainter painter(widget);
    painter.setPen(QPen(widget->palette().color(textRole), 1, Qt::DotLine));
    painter.drawRect(widget->rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}
