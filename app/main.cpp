#include "app/StartupWarmUp.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace {

// What Qt says while it looks for a display is held back: when no display
// can be reached Qt would print its own guesses (reinstalling, plugins) and
// abort, where one plain line and status 1 serve the user better. Once the
// application exists the held messages go out as Qt would have printed them.
QList<QByteArray> heldMessages;

void noDisplay()
{
    const auto shown = [](const char *variable) {
        const char *value = std::getenv(variable);
        return QByteArray(variable) + (value && *value ? QByteArray("=") + value : QByteArray(" not set"));
    };
    std::fprintf(stderr,
                 "soundsize: no display could be reached (%s, %s); start it from a desktop session, "
                 "or under Xvfb: xvfb-run soundsize\n",
                 shown("DISPLAY").constData(), shown("WAYLAND_DISPLAY").constData());
    std::_Exit(1);
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        noDisplay();
    heldMessages << qFormatLogMessage(type, context, message).toLocal8Bit();
}

} // namespace

int main(int argc, char *argv[])
{
    StartupWarmUp warmUp;
    qInstallMessageHandler(holdStartupMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    // Only now, with Qt's own message handler back: from here on the
    // worker calls into Qt, which may print.
    warmUp.applicationReady();
    for (const QByteArray &message : std::as_const(heldMessages))
        std::fprintf(stderr, "%s\n", message.constData());
    heldMessages.clear();

    QApplication::setApplicationName(QStringLiteral("soundsize"));
    QApplication::setApplicationVersion(QStringLiteral(SOUNDSIZE_VERSION));
    // Lets Wayland and the desktop's dock match the window to its entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.ovrik.SoundSize"));

    warmUp.waitForFonts();
    TForm1 calculatorWindow;
    Form1 = &calculatorWindow;
    // A child of the calculator window, so that the desktop keeps it with
    // its owner; the window deletes it.
    AboutBox = new TAboutBox(&calculatorWindow);

    calculatorWindow.show();
    const int status = QApplication::exec();
    warmUp.finish();
    return status;
}
