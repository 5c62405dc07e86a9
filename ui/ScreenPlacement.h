#pragma once

class QWidget;

// Moves a top-level window so that its frame stands in the middle of the
// primary screen's available area.
void centreOnScreen(QWidget *window);

// Centres the window now and again once the window manager has put its
// frame around it: before the window is first shown nobody knows how tall
// the title bar will be, and centring without it leaves the window half a
// title bar low.
void centreOnScreenOnceFramed(QWidget *window);
