#include "ui/FittingLineEdit.h"

#include "ui/LineEditRoom.h"

#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

FittingLineEdit::FittingLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , fullFont(font())
{
    connect(this, &QLineEdit::textChanged, this, &FittingLineEdit::fitFont);
}

int FittingLineEdit::room() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return lineEditTextRoom(style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width()
                            - textMargins().left() - textMargins().right());
}

void FittingLineEdit::fitFont()
{
    const int available = room();
    const int fullWidth = QFontMetrics(fullFont).horizontalAdvance(text());
    if (fullWidth <= available) {
        if (font() != fullFont)
            setFont(fullFont);
        return;
    }
    // Text width grows in proportion to the font size, so one measurement
    // gives the size; the loop absorbs the rounding of glyph widths.
    QFont fitted = fullFont;
    qreal points = std::floor(fullFont.pointSizeF() * available / fullWidth * 4) / 4;
    fitted.setPointSizeF(points);
    while (points > 4 && QFontMetrics(fitted).horizontalAdvance(text()) > available)
        fitted.setPointSizeF(points -= 0.25);
    if (font() != fitted)
        setFont(fitted);
    setCursorPosition(0);
}

void FittingLineEdit::focusInEvent(QFocusEvent *event)
{
    const int cursor = cursorPosition();
    QLineEdit::focusInEvent(event);
    // Qt selected the whole text on Tab, so that the first key typed would
    // replace it all; putting the cursor back drops that selection.
    setCursorPosition(cursor);
}

// Windows' style marks a focused box by its frame, but draws a read-only
// box's frame the same with the focus or without, and the box shows no text
// cursor: a keyboard user who Tabs to the result would see the focus vanish.
// Drawn as an editable box while it has the focus, it gets the same frame
// as the spin boxes; Fusion marks it either way.
void FittingLineEdit::initStyleOption(QStyleOptionFrame *option) const
{
    QLineEdit::initStyleOption(option);
    if (hasFocus())
        option->state &= ~QStyle::State_ReadOnly;
}
