#include "ui/FocusFrameButton.h"

#include "ui/FocusFrame.h"

namespace {

// Clear of the bevel that the styles draw around a button's face.
constexpr int bevelWidth = 4;

} // namespace

void FocusFrameButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (hasFocus())
        paintFocusFrame(this, QPalette::ButtonText, bevelWidth);
}
