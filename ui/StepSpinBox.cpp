#include "ui/StepSpinBox.h"

#include "ui/TextFieldAccessible.h"
#include "ui/TypedText.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

StepSpinBox::StepSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    exposeTextFieldsSafely();
    setWrapping(false);
    setAcceptDrops(false);
    lineEdit()->setAcceptDrops(false);
    // Middle-click pastes the X11 selection straight into the line edit,
    // past keyPressEvent; the filter stops it.
    lineEdit()->installEventFilter(this);
    // Stepping sets the line edit's text with its signals blocked, and only
    // QSpinBox::textChanged tells of it; Delete is told by the line edit
    // alone. Both lead here, and changed() is emitted once for each new text.
    lastText = lineEdit()->text();
    connect(this, &QSpinBox::textChanged, this, &StepSpinBox::emitChangedOnNewText);
    connect(lineEdit(), &QLineEdit::textChanged, this, &StepSpinBox::emitChangedOnNewText);
}

void StepSpinBox::stepBy(int steps)
{
    QSpinBox::stepBy(std::clamp(steps, -1, 1));
}

void StepSpinBox::emitChangedOnNewText()
{
    const QString shown = lineEdit()->text();
    if (shown == lastText)
        return;
    lastText = shown;
    emit changed();
}

void StepSpinBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        event->accept();
        return;
    }
    // Page keys would step by ten; this box steps by one only.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->accept();
        return;
    }
    if (typesText(event) || event->key() == Qt::Key_Backspace) {
        QApplication::beep();
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

bool StepSpinBox::event(QEvent *event)
{
    // What an input method commits is typing too. QAbstractSpinBox passes
    // the event on to its line edit without calling inputMethodEvent(), so
    // it is refused here, on its way in.
    if (event->type() == QEvent::InputMethod) {
        if (!static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
            QApplication::beep();
        event->accept();
        return true;
    }
    return QSpinBox::event(event);
}

void StepSpinBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The standard menu offers paste and cut, which this box refuses.
    event->accept();
}

bool StepSpinBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
        return true;
    return QSpinBox::eventFilter(watched, event);
}

QValidator::State StepSpinBox::validate(QString &input, int &position) const
{
    if (input.isEmpty())
        return QValidator::Acceptable;
    return QSpinBox::validate(input, position);
}

int StepSpinBox::valueFromText(const QString &text) const
{
    if (text.isEmpty())
        return minimum();
    return QSpinBox::valueFromText(text);
}
