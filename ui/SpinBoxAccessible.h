#pragma once

#include "ui/LineEditAccessible.h"

#include <QAccessibleWidget>

class QSpinBox;

// A spin box as Qt exposes it (a spin box whose value is its number, whose
// text is its line edit's), with its line edit's text interface answering
// at every offset (see BoundedTextInterface). Qt's own interface for it is
// private to Qt, and asks the line edit through Qt's line edit interface.
class SpinBoxAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit SpinBoxAccessible(QSpinBox *box);

    QString text(QAccessible::Text kind) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleValueInterface
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QSpinBox *box() const;

    // Asked for the text, the selection and the cursor; like Qt's, it is
    // the spin box that is in the tree, not its line edit.
    LineEditAccessible field;
};
