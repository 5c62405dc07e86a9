#pragma once

// What Qt says while it looks for a display is held back, from before the
// QApplication is built until it exists, so that a missing display can be
// told in one plain line. Linux only: a Windows desktop always has one, and
// there Qt's own messages stand.
void holdStartupMessages();
// Puts Qt's own message handler back and prints what was held.
void releaseStartupMessages();
