#include "app/RunningCopy.h"
#include "app/StartupMessages.h"
#include "app/StartupWarmUp.h"
#include "ui/FusionContrastStyle.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // First of all: a setup program started from here on waits for this copy.
    const RunningCopyMark runningCopy;
    StartupWarmUp warmUp;
    holdStartupMessages();
    QApplication application(argc, argv);
    releaseStartupMessages();
    // Only now, with Qt's own message handler back: from here on the
    // worker calls into Qt, which may print.
    warmUp.applicationReady();

    QApplication::setApplicationName(QStringLiteral("soundsize"));
    QApplication::setApplicationVersion(QStringLiteral(SOUNDSIZE_VERSION));
    // Lets Wayland and the desktop's dock match the window to its entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.ovrik.SoundSize"));

    warmUp.waitForFonts();
    FusionContrastStyle::installOverFusion();
    TForm1 calculatorWindow;
    // A child of the calculator window, so that the desktop keeps it with
    // its owner; the window deletes it.
    calculatorWindow.setAboutBox(new TAboutBox(&calculatorWindow));

    calculatorWindow.show();
    const int status = QApplication::exec();
    warmUp.finish();
    return status;
}
