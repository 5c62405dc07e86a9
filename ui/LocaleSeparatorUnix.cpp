#include "ui/LocaleSeparator.h"

#include <QLocale>

QString systemDecimalSeparator()
{
    return QLocale::system().decimalPoint();
}

void followRegionalSettings() {}
