#include "ui/LocaleSeparator.h"

QString localeDecimalSeparator()
{
    const QString separator = systemDecimalSeparator();
    // One character may be a surrogate pair in UTF-16.
    const bool singleCharacter = separator.size() == 1
                                 || (separator.size() == 2 && separator.at(0).isHighSurrogate()
                                     && separator.at(1).isLowSurrogate());
    return singleCharacter ? separator : QStringLiteral(".");
}
