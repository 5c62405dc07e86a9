#include "ui/ResultPanel.h"

#include "announcements.h"
#include "widget_helpers.h"

#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QToolTip>
#include <QWidget>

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
    void showsTheExactSizeWhileFocused();
    void escapeHidesTheExactSizeAndKeepsTheFocus();
    void showsTheExactSizeUnderThePointerUntilEscape();

private:
    // The panel between two fields in a shown, active window, the exact
    // size as the display's tooltip.
    void putInWindow();
    // Qt's tooltip on the screen, if one is shown.
    static QWidget *shownTip();

    std::unique_ptr<QWidget> window;
    QLineEdit *before = nullptr;
    QLineEdit *after = nullptr;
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
    QToolTip::hideText();
    window.reset();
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

void ResultPanelTest::putInWindow()
{
    window = std::make_unique<QWidget>();
    auto *layout = new QHBoxLayout(window.get());
    before = new QLineEdit(window.get());
    layout->addWidget(before);
    layout->addWidget(panel.release());
    after = new QLineEdit(window.get());
    layout->addWidget(after);
    display->setToolTip(QStringLiteral("1 764 000 байт"));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    before->setFocus();
    QVERIFY(before->hasFocus());
}

QWidget *ResultPanelTest::shownTip()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto tip = std::find_if(windows.begin(), windows.end(), [](const QWidget *widget) {
        return widget->objectName() == u"qtooltip_label" && widget->isVisible();
    });
    return tip == windows.end() ? nullptr : *tip;
}

// Tab, Shift+Tab and a click show the exact size below the display, as the
// pointer shows it; it goes when the focus leaves, and a new exact size
// while shown replaces it there.
void ResultPanelTest::showsTheExactSizeWhileFocused()
{
    putInWindow();
    QVERIFY(!QToolTip::isVisible());

    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(display->hasFocus());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("1 764 000 байт"));
    const QWidget *tip = shownTip();
    QVERIFY(tip);
    const QRect box(display->mapToGlobal(QPoint(0, 0)), display->size());
    QVERIFY2(tip->geometry().top() > box.bottom() && tip->geometry().top() < box.bottom() + box.height(),
             "the exact size is not just below the display");
    QVERIFY(std::abs(tip->geometry().left() - box.left()) < box.height());

    display->setToolTip(QStringLiteral("3 528 000 байт"));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("3 528 000 байт"));

    // The pointer crossing another control takes Qt's tooltip away; the
    // display still has the focus, and the exact size comes back.
    const QPointer<QWidget> first = shownTip();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(before, &leave);
    QTRY_VERIFY(!first);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("3 528 000 байт"));

    QTest::keyClick(display, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    QTRY_VERIFY(!QToolTip::isVisible());
    // A new exact size with the focus elsewhere shows nothing.
    display->setToolTip(QStringLiteral("1 764 000 байт"));
    QVERIFY(!QToolTip::isVisible());

    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(display->hasFocus());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("1 764 000 байт"));

    before->setFocus();
    QTRY_VERIFY(!QToolTip::isVisible());
    // A click focuses the display; Qt hides a tooltip on the press and on
    // the release, and the exact size stays after each.
    QTest::mousePress(display, Qt::LeftButton);
    QVERIFY(display->hasFocus());
    QTRY_VERIFY(QToolTip::isVisible());
    QTest::mouseRelease(display, Qt::LeftButton);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("1 764 000 байт"));
}

void ResultPanelTest::escapeHidesTheExactSizeAndKeepsTheFocus()
{
    putInWindow();
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(QToolTip::isVisible());
    QTest::keyClick(display, Qt::Key_Escape);
    QTRY_VERIFY(!QToolTip::isVisible());
    QVERIFY(display->hasFocus());

    // Another control's tooltip is not the panel's to hide: Escape goes on
    // to the focused control.
    int escapes = 0;
    struct EscapeCounter : QObject
    {
        int *count;
        explicit EscapeCounter(int *count) : count(count) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                ++*count;
            return false;
        }
    } seen(&escapes);
    display->installEventFilter(&seen);
    QToolTip::showText(before->mapToGlobal(QPoint(0, 0)), QStringLiteral("другая"), before);
    QVERIFY(QToolTip::isVisible());
    QTest::keyClick(display, Qt::Key_Escape);
    QCOMPARE(escapes, 1);
    QCOMPARE(QToolTip::text(), QString("другая"));
}

void ResultPanelTest::showsTheExactSizeUnderThePointerUntilEscape()
{
    putInWindow();
    const QPoint inside = display->rect().center();
    QHelpEvent hover(QEvent::ToolTip, inside, display->mapToGlobal(inside));
    QApplication::sendEvent(display, &hover);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("1 764 000 байт"));
    // The focus is on another field, which the key goes to.
    QVERIFY(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Escape);
    QTRY_VERIFY(!QToolTip::isVisible());
    QVERIFY(before->hasFocus());
}

QTEST_MAIN(ResultPanelTest)
#include "tst_result_panel.moc"
