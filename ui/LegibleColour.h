#pragma once

#include <QColor>

#include <initializer_list>

// The contrast a text colour needs against its background to be read
// comfortably (WCAG's 4.5:1 for normal text).
inline constexpr double legibleContrast = 4.5;

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor &first, const QColor &second);

// The wanted colour where it reads on the background; otherwise the first
// stand-in that does (a palette's own link or text colour); otherwise the
// best stand-in moved toward white or black until it reads.
QColor legibleColour(const QColor &wanted, const QColor &background, std::initializer_list<QColor> standIns);
