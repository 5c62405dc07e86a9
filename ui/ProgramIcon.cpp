#include "ui/ProgramIcon.h"

#include "IconPixels.h"

#include <QImage>
#include <QPixmap>

QIcon programIcon()
{
    // Both windows share the one icon. Its images are compiled in: decoding
    // PNGs here would load the image plugins and libpng in the middle of the
    // start-up (bench/startup_memory.py shows the cost). Larger images are for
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
