#pragma once

#include <QAbstractSpinBox>
#include <QPoint>
#include <QStyle>
#include <QStyleOptionSpinBox>

// Where a spin box draws its up or down button, for clicking it in tests.
inline QPoint spinBoxButtonCentre(QAbstractSpinBox *box, QStyle::SubControl button)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, button, box).center();
}
