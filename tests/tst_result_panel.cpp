#include "ui/ResultPanel.h"

#include "announcements.h"
#include "widget_helpers.h"

#include <QtTest>

#include <QAccessible>
#include <QLineEdit>

#include <memory>

namespace {

// The panel's display is its only line edit.
bool isALineEdit(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) != nullptr;
}

} // namespace

// The result panel alone, out of any window: a unit caption holding a
// read-only display, read by a screen reader as one text, the number and
// its unit, and announced once for each new reading.
class ResultPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsTheNumberWithItsUnit();
    void isOneReadingToAScreenReader();
    void announcesEachNewReadingOnce();
    void announcesNothingWithoutADisplay();

private:
    std::unique_ptr<ResultPanel> panel;
    QLineEdit *display = nullptr;
};

void ResultPanelTest::initTestCase()
{
    // Connected before the tests, as tst_focus_and_speech does, for the same reason.
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        QVERIFY2(accessibilityIsActive(), noAccessibilityLayer);
}

void ResultPanelTest::init()
{
    panel = std::make_unique<ResultPanel>();
    display = new QLineEdit(panel.get());
    display->setReadOnly(true);
    display->setText(QStringLiteral("000"));
    panel->setText(QStringLiteral("кБ"));
}

void ResultPanelTest::cleanup()
{
    panel.reset();
    display = nullptr;
}

void ResultPanelTest::readsTheNumberWithItsUnit()
{
    QCOMPARE(panel->display(), display);
    QCOMPARE(panel->reading(), QString("000 кБ"));
    display->setText(QStringLiteral("172.265625"));
    panel->setText(QStringLiteral("КБ"));
    QCOMPARE(panel->reading(), QString("172.265625 КБ"));

    // A panel with nothing inside reads as its caption.
    const ResultPanel empty;
    QCOMPARE(empty.display(), nullptr);
    QCOMPARE(empty.reading(), QString());
}

void ResultPanelTest::isOneReadingToAScreenReader()
{
    display->setText(QStringLiteral("10.0936889648438"));
    panel->setText(QStringLiteral("МБ"));
    const QString reading = QStringLiteral("10.0936889648438 МБ");

    // The panel is a pane without a name: the unit is not a label of its own.
    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(panel.get());
    QCOMPARE(pane->role(), QAccessible::Pane);
    QCOMPARE(pane->text(QAccessible::Name), QString());

    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(display);
    QCOMPARE(box->role(), QAccessible::EditableText);
    QCOMPARE(box->text(QAccessible::Value), reading);
    QVERIFY(box->state().readOnly);
    QVERIFY(!box->state().editable);
    QAccessibleTextInterface *text = box->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), int(reading.size()));
    QCOMPARE(text->text(0, text->characterCount()), reading);
    QCOMPARE(text->text(17, 19), QString("МБ"));
    QCOMPARE(text->selectionCount(), 0);

    // A line edit elsewhere is Qt's own.
    QLineEdit plain;
    plain.setText(QStringLiteral("1"));
    QCOMPARE(QAccessible::queryAccessibleInterface(&plain)->text(QAccessible::Value), QString("1"));
}

void ResultPanelTest::announcesEachNewReadingOnce()
{
    // As Qt's bridge hands it to a screen reader: told nothing while the
    // bridge is inactive, the test runs on X11 with the accessibility bus.
    if (!accessibilityIsActive())
        QSKIP(noAccessibilityLayer);
    const auto recording = recordAnnouncements(isALineEdit);

    panel->announceReading();
    display->setText(QStringLiteral("172.265625"));
    panel->setText(QStringLiteral("КБ"));
    panel->announceReading();
    // A recalculation with the same reading tells nothing.
    display->setText(QStringLiteral("172.265625"));
    panel->announceReading();
    // A new unit alone is a new reading.
    display->setText(QStringLiteral("172.265625"));
    panel->setText(QStringLiteral("МБ"));
    panel->announceReading();
    QCOMPARE(announced, (QList<Announcement>{{"", "000 кБ"}, {"000 кБ", "172.265625 КБ"},
                                             {"172.265625 КБ", "172.265625 МБ"}}));
}

void ResultPanelTest::announcesNothingWithoutADisplay()
{
    if (!accessibilityIsActive())
        QSKIP(noAccessibilityLayer);
    const auto recording = recordAnnouncements(isALineEdit);
    ResultPanel empty;
    empty.setText(QStringLiteral("КБ"));
    empty.announceReading();
    QVERIFY(announced.isEmpty());
}

QTEST_MAIN(ResultPanelTest)
#include "tst_result_panel.moc"
