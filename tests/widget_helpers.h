#pragma once

#include "ui/Unit2.h"

#include <QAbstractSpinBox>
#include <QObject>
#include <QPoint>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <utility>

// A window's component by its design name; a missing one ends the test run,
// since every later step would only report the same absence.
template<typename T>
T *namedChild(const QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no component named %s", name);
    return found;
}

// Where a spin box draws its up or down button, for clicking it in tests.
inline QPoint spinBoxButtonCentre(QAbstractSpinBox *box, QStyle::SubControl button)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, button, box).center();
}

// Lets the calculator's "?" button show the given About box until the
// returned guard goes, however the check ends: a check that returns early
// would otherwise leave the program's pointer on a box already destroyed.
[[nodiscard]] inline auto aboutBoxShownByQuestionButton(TAboutBox *box)
{
    return qScopeGuard([previous = std::exchange(AboutBox, box)] { AboutBox = previous; });
}
