#include "ui/ProgramIcon.h"

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/soundsize-%1-256.png").arg(size), QSize(size, size));
    return icon;
}
