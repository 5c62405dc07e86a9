#include "ui/LinkLabel.h"

#include "ui/FocusFrame.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(LinkLabel *label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // Its own accessible name if it has one, or else the address.
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = label()->text();
        return text;
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }

    void doAction(const QString &action) override
    {
        if (action != pressAction())
            QAccessibleWidget::doAction(action);
        else if (label()->isEnabled())
            emit label()->linkActivated(label()->text());
    }

private:
    LinkLabel *label() const { return static_cast<LinkLabel *>(widget()); }
};

QAccessibleInterface *linkAccessibleFor(const QString &, QObject *object)
{
    if (auto *label = qobject_cast<LinkLabel *>(object))
        return new LinkAccessible(label);
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent)
{
    // Qt keeps each factory once, however many widgets install it.
    QAccessible::installFactory(linkAccessibleFor);
}

void LinkLabel::showEvent(QShowEvent *event)
{
    if (focusPolicy() != Qt::TabFocus) {
        setFocusPolicy(Qt::TabFocus);
        // Set anew, the text goes into the document that a label taking the
        // focus is drawn from, before the first paint: the label looks as
        // one that could take the focus from the start.
        const QString shown = text();
        clear();
        setText(shown);
    }
    QLabel::showEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (hasFocus())
        paintFocusFrame(this, QPalette::WindowText, 0);
}
