#include "ui/SpinBoxAccessible.h"

#include <QLineEdit>
#include <QSpinBox>

SpinBoxAccessible::SpinBoxAccessible(QSpinBox *box)
    : QAccessibleWidget(box, QAccessible::SpinBox)
    , field(box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
{
    addControllingSignal(QStringLiteral("valueChanged(int)"));
}

QSpinBox *SpinBoxAccessible::box() const
{
    return static_cast<QSpinBox *>(widget());
}

QString SpinBoxAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return box()->text();
    return QAccessibleWidget::text(kind);
}

void *SpinBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    if (type == QAccessible::TextInterface || type == QAccessible::EditableTextInterface)
        return field.interface_cast(type);
    return QAccessibleWidget::interface_cast(type);
}

QVariant SpinBoxAccessible::currentValue() const
{
    return box()->value();
}

void SpinBoxAccessible::setCurrentValue(const QVariant &value)
{
    box()->setValue(value.toInt());
}

QVariant SpinBoxAccessible::maximumValue() const
{
    return box()->maximum();
}

QVariant SpinBoxAccessible::minimumValue() const
{
    return box()->minimum();
}

QVariant SpinBoxAccessible::minimumStepSize() const
{
    return box()->singleStep();
}
