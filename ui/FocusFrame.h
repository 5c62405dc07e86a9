#pragma once

#include <QPalette>

class QWidget;

// Draws a dotted frame `inset` pixels inside the widget in the colour of
// its text (`textRole`): plain to see on any palette, and unlike the darker
// frame that marks a dialog's default button. A widget that shows its focus
// this way calls it at the end of its paintEvent() while it has the focus.
void paintFocusFrame(QWidget *widget, QPalette::ColorRole textRole, int inset);
