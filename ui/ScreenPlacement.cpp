#include "ui/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Watches a window until its frame is known, centres it then, and goes.
class FrameWatcher : public QObject
{
public:
    explicit FrameWatcher(QWidget *window)
        : QObject(window)
        , window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Framing moves the window into its frame, so a move or a resize
        // tells that the frame may have arrived.
        const auto type = event->type();
        if (watched == window && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)
            && window->isVisible() && window->frameGeometry().size() != window->size()) {
            centreOnScreen(window);
            deleteLater();
            window->removeEventFilter(this);
        }
        return false;
    }

private:
    QWidget *window;
};

} // namespace

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->frameGeometry().center() + window->pos());
}

void centreOnScreenOnceFramed(QWidget *window)
{
    centreOnScreen(window);
    new FrameWatcher(window);
}
