#include "ui/ResultPanel.h"

#include "ui/BoundedTextInterface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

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
