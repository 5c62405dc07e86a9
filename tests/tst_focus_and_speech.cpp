#include "announcements.h"
#include "widget_helpers.h"

#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionFrame>

// Where Tab takes the focus, and what a screen reader is told: the names of
// the controls, the focus as it moves, and each new result once.
class FocusAndSpeechTest : public QObject, private CalculatorFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { openCalculator(); }
    void cleanup() { closeCalculator(); }

    void tabWalksTheGroupsInOrder();
    void controlsHaveAccessibleNames();
    void tabIntoAGroupFocusesOnlyItsCheckedButton_data();
    void tabIntoAGroupFocusesOnlyItsCheckedButton();
    void everyTabStopShowsItsFocus_data();
    void everyTabStopShowsItsFocus();
    void resultMarksItsFocusAsAnEditBoxDoes();
    void resultIsAnnouncedOncePerChange();
};

void FocusAndSpeechTest::tabWalksTheGroupsInOrder()
{
    click(otherFrequency); // so that the free entry takes part
    child<QRadioButton>("stereo")->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"stereo", sixteenBits, otherFrequency, frequencyField, "minutes", "seconds",
                                   resultDisplay, aboutButton}));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("stereo"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), resultDisplay);
}

void FocusAndSpeechTest::controlsHaveAccessibleNames()
{
    const auto name = [this](const QString &component) {
        return QAccessible::queryAccessibleInterface(child<QWidget>(component))->text(QAccessible::Name);
    };
    // The window is a window to assistive technology, named by its title:
    // screen readers speak for no control whose window they cannot find.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Ovrik Sound file size calculator"));
    QVERIFY(window->state().active);
    QCOMPARE(QAccessible::queryAccessibleInterface(child<QWidget>("stereo"))->parent()->parent()->object(),
             form.get());

    QCOMPARE(name("stereo"), QString("Стерео"));
    QCOMPARE(name(mono), QString("Моно"));
    QCOMPARE(name(hz48000), QString("48000"));
    QCOMPARE(name(otherFrequency), QString("Нестанд."));
    QCOMPARE(name(fourBits), QString("4"));
    QCOMPARE(name("minutes"), QString("Мин"));
    QCOMPARE(name("seconds"), QString("Сек"));
    QCOMPARE(name(frequencyField), QString("Нестанд."));
    QCOMPARE(name(resultDisplay), QString("Размер:"));
    QCOMPARE(name(aboutButton), QString("О программе"));
    // The unit is read with the number, not as a label of its own.
    QCOMPARE(name(resultPanel), QString());
    QCOMPARE(child<QLabel>(minutesCaption)->buddy(), child<QWidget>("minutes"));
    QCOMPARE(child<QLabel>(secondsCaption)->buddy(), child<QWidget>("seconds"));
}

void FocusAndSpeechTest::tabIntoAGroupFocusesOnlyItsCheckedButton_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("to");

    QTest::newRow("Tab into the bit depths") << "stereo" << true << sixteenBits;
    QTest::newRow("Tab into the frequencies") << sixteenBits << true << hz44100;
    QTest::newRow("Tab into the channels") << aboutButton << true << "stereo";
    QTest::newRow("Backtab into the frequencies") << "minutes" << false << hz44100;
    QTest::newRow("Backtab into the bit depths") << hz44100 << false << sixteenBits;
}

void FocusAndSpeechTest::initTestCase()
{
    // Told to be always on, Qt's bridge to assistive technology registers
    // the program with the accessibility registry when it connects, at the
    // first turn of the event loop, and waits for the registry's answer,
    // holding the loop: on a loaded machine for seconds, while the registry
    // daemon starts. Within a window's wait for activation that would use
    // up the wait's time, the window manager's answer still to come. So it
    // connects here, before any window opens.
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        QVERIFY2(accessibilityIsActive(), noAccessibilityLayer);
}

namespace {

// Every widget that takes the focus, as the accessibility layer reports it
// (where the platform has one) and as focus-in events show it.
QList<QObject *> focusedForAccessibility;
void recordAccessibleFocus(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Focus)
        focusedForAccessibility << event->object();
}

class FocusRecorder : public QObject
{
public:
    QList<QObject *> focusedIn;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            focusedIn << watched;
        return false;
    }
};

} // namespace

void FocusAndSpeechTest::tabIntoAGroupFocusesOnlyItsCheckedButton()
{
    QFETCH(QString, from);
    QFETCH(bool, forward);
    QFETCH(QString, to);

    child<QWidget>(from)->setFocus(Qt::TabFocusReason);
    const bool listened = accessibilityIsActive();
    focusedForAccessibility.clear();
    FocusRecorder recorder;
    qApp->installEventFilter(&recorder);
    QAccessible::installUpdateHandler(recordAccessibleFocus);
    auto restore = qScopeGuard([&] {
        QAccessible::installUpdateHandler(nullptr);
        qApp->removeEventFilter(&recorder);
    });
    QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);

    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    const QList<QObject *> landed{QApplication::focusWidget()};
    QCOMPARE(recorder.focusedIn, landed);
    // Qt reports focus to assistive technology exactly where focus moves,
    // but only while its bridge to a screen reader is active.
    if (!listened)
        QSKIP(noAccessibilityLayer);
    QCOMPARE(focusedForAccessibility, landed);
}

void FocusAndSpeechTest::everyTabStopShowsItsFocus_data()
{
    QTest::addColumn<bool>("freeEntry");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("stop");

    QTest::newRow("channels") << false << aboutButton << "stereo";
    QTest::newRow("bit depths") << false << "stereo" << sixteenBits;
    QTest::newRow("frequencies") << false << sixteenBits << hz44100;
    QTest::newRow("free entry") << true << otherFrequency << frequencyField;
    QTest::newRow("minutes") << false << hz44100 << "minutes";
    QTest::newRow("seconds") << false << "minutes" << "seconds";
    QTest::newRow("result") << false << "seconds" << resultDisplay;
    QTest::newRow("about") << false << resultDisplay << aboutButton;
}

// A keyboard user sees where Tab went: each stop looks different once it
// has the focus. The style may fade its mark in, so the look is waited
// for, as long as a window may take to take the focus on a busy machine.
void FocusAndSpeechTest::everyTabStopShowsItsFocus()
{
    QFETCH(bool, freeEntry);
    QFETCH(QString, from);
    QFETCH(QString, stop);

    if (freeEntry)
        click(otherFrequency);
    child<QWidget>(from)->setFocus(Qt::TabFocusReason);
    auto *widget = child<QWidget>(stop);
    const QImage unfocused = grabAligned(widget);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), widget);
    QVERIFY2(QTest::qWaitFor([&] { return grabAligned(widget) != unfocused; }, windowActiveWithinMs),
             "the focused stop looks as it did without the focus");
}

namespace {

QSet<QRgb> coloursOf(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> found;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            found.insert(pixels.pixel(x, y));
    return found;
}

// The colours that the style gives an edit box of the widget's size only
// while it has the focus: its focus mark, drawn as the style draws it,
// without the widget and so without any fading in.
QSet<QRgb> editBoxFocusMark(QWidget *widget)
{
    const auto panel = [widget](QStyle::State state) {
        QStyleOptionFrame option;
        option.initFrom(widget);
        option.state = QStyle::State_Enabled | state;
        option.lineWidth = widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, widget);
        QImage image = alignedImage(widget->size(), QImage::Format_RGB32);
        image.fill(widget->palette().color(QPalette::Window));
        QPainter painter(&image);
        widget->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, nullptr);
        return coloursOf(image);
    };
    return panel(QStyle::State_HasFocus) - panel({});
}

} // namespace

// The result box is read-only, yet it shows the focus as an edit box does,
// in the style's own mark, and only while it has the focus.
void FocusAndSpeechTest::resultMarksItsFocusAsAnEditBoxDoes()
{
    auto *display = child<QWidget>(resultDisplay);
    const QSet<QRgb> mark = editBoxFocusMark(display);
    QVERIFY2(!mark.isEmpty(), "the style marks no focused edit box");
    QVERIFY2(!coloursOf(grabAligned(display)).intersects(mark), "the result box shows the mark without the focus");

    child<QWidget>("seconds")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), display);
    QVERIFY2(QTest::qWaitFor([&] { return coloursOf(grabAligned(display)).intersects(mark); }, windowActiveWithinMs),
             "the focused result box shows none of the style's focus mark");
}

void FocusAndSpeechTest::resultIsAnnouncedOncePerChange()
{
    if (!accessibilityIsActive())
        QSKIP(noAccessibilityLayer);
    // Only the result box: the free entry is a line edit too.
    const auto recording = recordAnnouncements(
        [](const QObject *object) { return object->objectName() == resultDisplay; });

    stepUp("seconds", 1);
    QCOMPARE(announced, (QList<Announcement>{{"000 кБ", "172.265625 КБ"}}));
    // The free entry starts at 44100 Hz: a recalculation with the same reading.
    click(otherFrequency);
    QCOMPARE(result(), QString("172.265625"));
    click(hz44100); // and back to the preset of the same frequency
    stepUp("minutes", 1);
    QCOMPARE(announced, (QList<Announcement>{{"000 кБ", "172.265625 КБ"},
                                                     {"172.265625 КБ", "10.2619171142578 МБ"}}));
}

QTEST_MAIN(FocusAndSpeechTest)
#include "tst_focus_and_speech.moc"
