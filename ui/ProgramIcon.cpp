#include "ui/ProgramIcon.h"

QIcon programIcon()
{
    // QIcon reads its files at once; both windows share the one reading.
    static const QIcon icon = [] {
        QIcon sizes;
        for (int size : {16, 32, 48})
            sizes.addFile(QStringLiteral(":/icons/soundsize-%1-256.png").arg(size), QSize(size, size));
        // Full colour for high-resolution screens and large docks.
        for (int size : {64, 128, 256})
            sizes.addFile(QStringLiteral(":/icons/soundsize-%1.png").arg(size), QSize(size, size));
        return sizes;
    }();
    return icon;
}
