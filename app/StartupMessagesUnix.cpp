#include "app/StartupMessages.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

// When no display can be reached Qt would print its own guesses
// (reinstalling, plugins) and abort, where one plain line and status 1 serve
// the user better. Once the application exists the held messages go out as
// Qt would have printed them.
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

void holdStartupMessages()
{
    qInstallMessageHandler(holdStartupMessage);
}

void releaseStartupMessages()
{
    qInstallMessageHandler(nullptr);
    for (const QByteArray &message : std::as_const(heldMessages))
        std::fprintf(stderr, "%s\n", message.constData());
    heldMessages.clear();
}
