#pragma once

#include <QFont>
#include <QLineEdit>

// A line edit whose font shrinks just enough for its whole text to show, so
// that a long number in a narrow box is never scrolled out of sight. Short
// texts keep the inherited font. Read-only, it still marks the focus.
class FittingLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FittingLineEdit(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void initStyleOption(QStyleOptionFrame *option) const override;

private:
    void fitFont();
    int room() const;

    QFont fullFont;
};
