#include "ui/FocusFrame.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

class FocusFramePainter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            widget->update();
            break;
        case QEvent::Paint:
            if (!widget->hasFocus())
                break;
            // The widget paints itself first; the frame goes on top.
            static_cast<QObject *>(widget)->event(event);
            paintFrame(widget);
            return true;
        default:
            break;
        }
        return false;
    }

private:
    static void paintFrame(QWidget *widget)
    {
        const bool button = qobject_cast<QAbstractButton *>(widget) != nullptr;
        QPainter painter(widget);
        QPen pen(widget->palette().color(button ? QPalette::ButtonText : QPalette::WindowText), 1, Qt::DotLine);
        painter.setPen(pen);
        // Inside a button's bevel; around a label's text.
        const int inset = button ? 4 : 0;
        painter.drawRect(widget->rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
};

} // namespace

void showFocusFrame(QWidget *widget)
{
    widget->installEventFilter(new FocusFramePainter(widget));
}
