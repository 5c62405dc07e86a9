#include "app/StartupWarmUp.h"

#include <QDBusConnection>
#include <QImageReader>

#include <fontconfig/fontconfig.h>

StartupWarmUp::StartupWarmUp()
    : worker([this] { run(); })
{
}

StartupWarmUp::~StartupWarmUp()
{
    // Ended before the application existed: the worker stops after fonts.
    if (worker.joinable()) {
        if (!applicationExists)
            applicationDecided.count_down();
        worker.join();
    }
}

void StartupWarmUp::applicationReady()
{
    applicationExists = true;
    applicationDecided.count_down();
}

void StartupWarmUp::waitForFonts()
{
    fontsLoaded.wait();
}

void StartupWarmUp::finish()
{
    worker.join();
}

void StartupWarmUp::run()
{
    // Qt's first text needs the font configuration, whose files and caches
    // take fontconfig longer to read than Qt takes to reach a display.
    // fontconfig keeps one configuration for the process, so Qt finds it
    // loaded.
    FcInit();
    fontsLoaded.count_down();

    applicationDecided.wait();
    if (!applicationExists)
        return;
    // The accessibility bridge that screen readers talk to opens the session
    // bus as soon as the first control changes state. Where no bus runs,
    // D-Bus first tries to start one: milliseconds spent waiting.
    QDBusConnection::sessionBus();
    // The style's first painting reads an image, and Qt's image reader then
    // loads every image plugin installed to ask whether it reads the format.
    QImageReader::supportedImageFormats();
}
