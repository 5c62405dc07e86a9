#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// The duration boxes and the free entry, exposed to assistive technology
// with text interfaces that answer at every offset (SpinBoxAccessible,
// LineEditAccessible) in place of Qt's, which hang at the end of the text.
// Each of those widgets installs it when made; Qt keeps a factory once.
void exposeTextFieldsSafely();

// The factory that does it, for the tests to take away again.
QAccessibleInterface *textFieldAccessibleFor(const QString &className, QObject *object);
