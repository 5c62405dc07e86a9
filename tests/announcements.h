#pragma once

// What a screen reader is told of a result: each reading announced, as the
// text that replaced the one before, recorded while a test holds the guard
// that recordAnnouncements returns. Qt's own line edit also reports its bare
// number, which carries no unit: only texts with a space are readings.

#include <QtTest>

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QScopeGuard>
#include <QString>

struct Announcement
{
    QString removed;
    QString inserted;
    bool operator==(const Announcement &) const = default;
};

QT_BEGIN_NAMESPACE
namespace QTest {
template<>
inline char *toString(const Announcement &announcement)
{
    return QTest::toString(announcement.removed + QStringLiteral(" -> ") + announcement.inserted);
}
} // namespace QTest
QT_END_NAMESPACE

// Qt takes a plain function as its update handler, so what it records and
// whose updates count are kept here, one recording at a time.
inline QList<Announcement> announced;
inline bool (*isAnnouncer)(const QObject *) = nullptr;

inline void recordAnnouncement(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::TextUpdated || !isAnnouncer(event->object()))
        return;
    const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
    if (update->textInserted().contains(u' '))
        announced << Announcement{update->textRemoved(), update->textInserted()};
}

// Records from now on the readings that the objects `announcer` accepts
// announce, into `announced`, until the guard returned goes.
[[nodiscard]] inline auto recordAnnouncements(bool (*announcer)(const QObject *))
{
    announced.clear();
    isAnnouncer = announcer;
    QAccessible::installUpdateHandler(recordAnnouncement);
    return qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
}
