#include "ui/ProgramIcon.h"

#include "IconPixels.h"

#include <QImage>
#include <QPixmap>

QIcon programIcon()
{
    // Both windows share the one icon. Its images are compiled in: decoding
    // PNGs here cost about 3 ms of the start-up. Larger images are for
    // docks and menus, which take them from the installed icon theme;
    // handing them to every window costs more still (X11 sends each image
    // with the window). 64 pixels serve the About box's 32 on a screen
    // scaled by two.
    static const QIcon icon = [] {
        QIcon sizes;
        for (const iconpixels::Image &image : iconpixels::images)
            sizes.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(image.pixels), image.size,
                                                      image.size, QImage::Format_ARGB32)));
        return sizes;
    }();
    return icon;
}
