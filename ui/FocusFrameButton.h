#pragma once

#include <QPushButton>

// A push button that shows the keyboard focus as a dotted frame inside its
// bevel, in the colour of its caption, as the About box's OK is designed.
class FocusFrameButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
