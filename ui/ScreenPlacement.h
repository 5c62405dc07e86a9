#pragma once

class QWidget;

// Moves a top-level window so that its frame stands in the middle of the
// primary screen's available area.
void centreOnScreen(QWidget *window);
