#include "ui/TextFieldAccessible.h"

#include "ui/LineEditAccessible.h"
#include "ui/MaskedDigitEdit.h"
#include "ui/SpinBoxAccessible.h"
#include "ui/StepSpinBox.h"

#include <QAccessible>

QAccessibleInterface *textFieldAccessibleFor(const QString &, QObject *object)
{
    if (auto *box = qobject_cast<StepSpinBox *>(object))
        return new SpinBoxAccessible(box);
    if (auto *entry = qobject_cast<MaskedDigitEdit *>(object))
        return new LineEditAccessible(entry);
    return nullptr;
}

void exposeTextFieldsSafely()
{
    QAccessible::installFactory(textFieldAccessibleFor);
}
