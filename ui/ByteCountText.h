#pragma once

#include <QString>

class QLocale;

// A number of bytes in words, as the window speaks (Russian): the digits
// grouped as the locale groups them, and the form of "байт" that Russian
// takes after that number ("1 байт", "2 байта", "31 752 000 байт").
QString byteCountText(double bytes, const QLocale &locale);
