#pragma once

// How wide a text a line edit shows whole, without scrolling, in a contents
// rectangle (QStyle::SE_LineEditContents, less any text margins) of the
// given width. QLineEdit keeps a fixed inner margin of two pixels on each
// side, and scrolls as soon as the text and the one-pixel cursor after it
// no longer fit between those margins.
constexpr int lineEditTextRoom(int contentsWidth)
{
    constexpr int innerMargin = 2;
    constexpr int cursorWidth = 1;
    return contentsWidth - 2 * innerMargin - cursorWidth;
}
