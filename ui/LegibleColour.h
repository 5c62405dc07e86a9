#pragma once

#include <QColor>

#include <initializer_list>

// The contrast a text colour needs against its background to be read
// comfortably (WCAG's 4.5:1 for normal text).
inline constexpr double legibleContrast = 4.5;

// The contrast a control's boundary, or the mark of the keyboard focus,
// needs against the colours beside it to be made out (WCAG's 3:1 for the
// parts of a control that identify it and its state).
inline constexpr double boundaryContrast = 3;

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor &first, const QColor &second);

// `from` moved toward `to` by `share` (0 to 1) in each of its channels, as
// one colour laid over another at that opacity comes out.
QColor mixedColour(const QColor &from, const QColor &to, double share);

// The wanted colour where it reads on the background; otherwise the first
// stand-in that does (a palette's own link or text colour); otherwise the
// best stand-in moved toward white or black until it reads.
QColor legibleColour(const QColor &wanted, const QColor &background, std::initializer_list<QColor> standIns);

// The wanted colour where it stands out by `ratio` from every one of the
// backgrounds; otherwise the wanted colour mixed toward `towards` (a
// palette's text colour, which reads on them) by the least share, in
// 64ths, that does; otherwise `towards` itself. The colour comes back as it
// is drawn, in whole steps of 8 bits a channel, and measured so.
QColor contrastingColour(const QColor &wanted, const QColor &towards, std::initializer_list<QColor> backgrounds,
                         double ratio);
