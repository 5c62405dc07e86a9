#pragma once

class QWidget;

// The windows are designed in pixels for one font. A desktop font that
// needs more room grows the whole design by one factor, as the form library
// the design comes from scales a form whose font differs from its own.

// The smallest factor, never below 1, at which every caption, digit and
// unit of the window fits the room its control leaves for text, measured
// with the controls' own fonts. A label may declare a wider text that it
// will show later in the dynamic property "widestText"; a label whose
// "autoSize" property is true grows around its centre instead and only
// needs room between its neighbours.
double fittingScale(const QWidget *window);

// Multiplies every designed position and size inside the window, and the
// window's own size, by the factor.
void scaleDesign(QWidget *window, double factor);

// Widens each "autoSize" label of the window to its text around its centre,
// between its neighbours, as a label that sizes itself does.
void fitAutoSizeLabels(QWidget *window);
