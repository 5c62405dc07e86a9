#include "ui/LocaleSeparator.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cwchar>

QString systemDecimalSeparator()
{
    // The user's setting as it is now. Regional settings keep the user's
    // choice under HKCU, where the Control Panel writes it before it
    // announces the change; read there first, since a process's locale
    // functions may answer from what they read at its start (Wine's do).
    wchar_t separator[LOCALE_NAME_MAX_LENGTH] = {};
    DWORD size = sizeof separator;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal", RRF_RT_REG_SZ, nullptr,
                     separator, &size) == ERROR_SUCCESS
        && separator[0] != 0)
        return QString::fromWCharArray(separator);
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, LOCALE_NAME_MAX_LENGTH);
    if (length <= 1)
        return {};
    return QString::fromWCharArray(separator, length - 1);
}

namespace {

class RegionalSettingsFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam
            && std::wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"intl") == 0) {
            // Every top-level window hears the broadcast; one round of
            // events is enough however many heard it.
            if (!pending) {
                pending = true;
                QMetaObject::invokeMethod(qApp, [this] {
                    pending = false;
                    for (QWidget *window : QApplication::topLevelWidgets()) {
                        QEvent changed(QEvent::LocaleChange);
                        QCoreApplication::sendEvent(window, &changed);
                    }
                }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    bool pending = false;
};

} // namespace

void followRegionalSettings()
{
    static RegionalSettingsFilter *filter = [] {
        auto *installed = new RegionalSettingsFilter;
        QCoreApplication::instance()->installNativeEventFilter(installed);
        return installed;
    }();
    Q_UNUSED(filter);
}
