#include "ui/ResultPanel.h"

#include "ui/BoundedTextInterface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QChildEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include <limits>

namespace {

// The panel: a pane without a name.
class PanelAccessible : public QAccessibleWidget
{
public:
    explicit PanelAccessible(QWidget *panel)
        : QAccessibleWidget(panel, QAccessible::Pane)
    {
    }

    QString text(QAccessible::Text) const override { return {}; }
};

// The display inside the panel: a read-only text whose content is the
// panel's reading. Nothing in it can be selected or edited.
class DisplayAccessible : public QAccessibleWidget, public BoundedTextInterface
{
public:
    explicit DisplayAccessible(QLineEdit *display)
        : QAccessibleWidget(display, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return reading();
        return QAccessibleWidget::text(kind);
    }

    // QAccessibleTextInterface
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return reading().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(reading().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString reading() const { return static_cast<ResultPanel *>(widget()->parentWidget())->reading(); }
};

QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    if (auto *panel = qobject_cast<ResultPanel *>(object))
        return new PanelAccessible(panel);
    auto *display = qobject_cast<QLineEdit *>(object);
    if (display && qobject_cast<ResultPanel *>(display->parentWidget()))
        return new DisplayAccessible(display);
    return nullptr;
}

// Qt's tooltip expires after some seconds of its text's length; the exact
// size stays until its trigger goes, the focus or the pointer, or Escape.
constexpr int tipLasting = std::numeric_limits<int>::max();

} // namespace

ResultPanel::ResultPanel(QWidget *parent)
    : QLabel(parent)
{
    // Qt keeps each factory once, however many widgets install it.
    QAccessible::installFactory(accessibleFor);
}

QLineEdit *ResultPanel::display() const
{
    return findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

QString ResultPanel::reading() const
{
    const QLineEdit *shown = display();
    return shown ? shown->text() + u' ' + text() : text();
}

void ResultPanel::announceReading()
{
    const QString now = reading();
    if (now == announced || !display())
        return;
    // Qt builds the display's accessible object to deliver the event even
    // when nobody listens; without a screen reader there is no one to tell.
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent update(display(), 0, announced, now);
        QAccessible::updateAccessibility(&update);
    }
    announced = now;
}

void ResultPanel::childEvent(QChildEvent *event)
{
    // The display is added by the window's design after the panel is made.
    // Its events are watched among the application's, since Escape goes to
    // the focused control wherever the pointer rests.
    if (event->added() && event->child()->isWidgetType())
        qApp->installEventFilter(this);
    QLabel::childEvent(event);
}

bool ResultPanel::showsExactSize() const
{
    return !tipShown.isEmpty() && QToolTip::isVisible() && QToolTip::text() == tipShown;
}

void ResultPanel::showExactSize(const QPoint &at)
{
    tipPlace = at;
    tipShown = display()->toolTip();
    QToolTip::showText(at, tipShown, display(), {}, tipLasting);
}

void ResultPanel::showBelowOnceThrough()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (display() && display()->hasFocus())
                showExactSize(display()->mapToGlobal(QPoint(0, display()->height())));
        },
        Qt::QueuedConnection);
}

bool ResultPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && showsExactSize()) {
        // Escape takes the tooltip away, and nothing else: the focus stays.
        QToolTip::hideText();
        tipShown.clear();
        return true;
    }
    QLineEdit *const shown = display();
    if (!shown)
        return false;
    // Qt hides its tooltip as the pointer leaves any control on its way
    // and on a click, into the display too: while the display keeps the
    // focus, it comes back.
    if (event->type() == QEvent::Hide && watched->objectName() == u"qtooltip_label" && !tipShown.isEmpty()
        && shown->hasFocus()) {
        showBelowOnceThrough();
        return false;
    }
    if (watched != shown)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // Qt's tooltip hides on a change of focus as the event reaches it:
        // shown once the event is through, for the focus that Tab,
        // Shift+Tab or a click gave the display.
        showBelowOnceThrough();
        break;
    case QEvent::FocusOut:
        if (showsExactSize())
            QToolTip::hideText();
        tipShown.clear();
        break;
    case QEvent::ToolTip:
        showExactSize(static_cast<QHelpEvent *>(event)->globalPos());
        return true;
    case QEvent::ToolTipChange:
        // A new result while its tooltip is shown.
        if (showsExactSize())
            showExactSize(tipPlace);
        break;
    default:
        break;
    }
    return false;
}
