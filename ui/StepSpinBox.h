#pragma once

#include <QSpinBox>

// A spin box whose number is changed only by stepping: its buttons, the Up
// and Down keys or the wheel, one step of 1 at a time, clamped, never
// wrapping.
// Typed characters, an input method's text and Backspace are refused with a
// beep, paste and cut do nothing, Delete may still remove digits, and a box
// emptied that way reads as its minimum.
class StepSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit StepSpinBox(QWidget *parent = nullptr);

    // One step of 1 at a time, whatever asked for more: Qt steps by ten
    // while Ctrl is held, on the keys, the buttons and the wheel alike.
    void stepBy(int steps) override;

signals:
    // Raised on every change of the shown text, whatever changed it.
    void changed();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QValidator::State validate(QString &input, int &position) const override;
    int valueFromText(const QString &text) const override;

private:
    // Emits changed() when the shown text differs from the last one.
    void emitChangedOnNewText();

    QString lastText;
};
