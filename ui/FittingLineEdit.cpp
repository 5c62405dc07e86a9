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
