#pragma once

class QWidget;

// Draws a dotted frame inside the widget while it has keyboard focus, in
// the colour of its text: plain to see on any palette, and unlike the
// darker frame that marks a dialog's default button.
void showFocusFrame(QWidget *widget);
