#pragma once

// Qt exposes a top-level window made from a plain QWidget as a nameless
// client area ("filler" over AT-SPI), not as a window, and screen readers
// then ignore every control inside it: they speak only for controls whose
// window they can find and see active. Once installed, such a window is
// exposed as a window (a "frame"), named by its title, with Qt's usual
// states (active while it has the focus). Dialogs and main windows keep
// what Qt gives them.
void exposePlainWindowsAsWindows();
