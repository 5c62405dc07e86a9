#pragma once

#include <QString>

// The decimal separator of the user's locale when it is a single character,
// otherwise a full stop.
QString localeDecimalSeparator();
