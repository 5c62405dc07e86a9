#include "ui/ProgramIcon.h"

QIcon programIcon()
{
    // QIcon reads its files at once; both windows share the one reading.
    static const QIcon icon = [] {
        QIcon sizes;
        for (int size : {16, 32, 48})
            sizes.addFile(QStringLiteral(":/icons/soundsize-%1-256.png").arg(size), QSize(size, size));
        // The About box's 32 pixels on a screen scaled by two. Larger images
        // are for docks and menus, which take them from the installed icon
        // theme; handing them to every window costs a fifth of the start-up
        // (X11 sends each image with the window).
        sizes.addFile(QStringLiteral(":/icons/soundsize-64.png"), QSize(64, 64));
        return sizes;
    }();
    return icon;
}
