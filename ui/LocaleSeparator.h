#pragma once

#include <QString>

// The decimal separator of the user's regional settings when it is a single
// character, otherwise a full stop.
QString localeDecimalSeparator();

// Has every window sent QEvent::LocaleChange when the system announces new
// regional settings, so that each reads the separator again. Windows
// announces them (WM_SETTINGCHANGE with "intl"), which Qt does not pass on;
// elsewhere Qt's own LocaleChange stands and this does nothing.
void followRegionalSettings();

// The separator exactly as the system gives it (one platform's file each).
QString systemDecimalSeparator();
