#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts when it finds no display; say so plainly instead.
bool displayAvailable()
{
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fputs("soundsize: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "start it from a desktop session, or under Xvfb: xvfb-run soundsize\n",
                   stderr);
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("soundsize"));
    QApplication::setApplicationVersion(QStringLiteral(SOUNDSIZE_VERSION));
    // Lets Wayland and the desktop's dock match the window to its entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.ovrik.SoundSize"));

    TForm1 calculatorWindow;
    Form1 = &calculatorWindow;
    TAboutBox aboutBox;
    AboutBox = &aboutBox;

    calculatorWindow.show();
    return QApplication::exec();
}
