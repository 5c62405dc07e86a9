/*
 * Drives the two duration boxes of a real calculator window with keys, clicks, wheel events and
 * the clipboard, then reads back their text and, in some tests, the computed size. The fixture
 * opens a new window before a test function or data row and closes it afterwards, so steps do not
 * add up between them. Both boxes begin at 0, with 44100 Hz, stereo and 16 bits chosen, and the
 * expected sizes rest on that.
 */
#include "widget_helpers.h"

#include <QtTest>

#include <QClipboard>
#include <QLineEdit>
#include <QWheelEvent>

// The minutes and seconds boxes: stepped by one with keys, buttons and the
// wheel, clamped at both ends, refusing typing and paste but allowing Delete.
class SpinBoxesTest : public QObject, private CalculatorFixture
{
    Q_OBJECT

private slots:
    void init() { openCalculator(); }
    void cleanup() { closeCalculator(); }

    void spinBoxesClampAtBothEnds_data();
    void spinBoxesClampAtBothEnds();
    void spinBoxButtonsStep();
    void spinBoxesStepByOneWhateverTheModifier_data();
    void spinBoxesStepByOneWhateverTheModifier();
    void spinBoxesRefuseTypingButAllowDelete();
};

// Some rows send more steps than the range holds, to show that the surplus is dropped. In the
// second row 60 presses stop at 59 and one Down gives 58; a box that remembered the extra press
// would show 59.
void SpinBoxesTest::spinBoxesClampAtBothEnds_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("upSteps");
    QTest::addColumn<int>("downSteps");
    QTest::addColumn<QString>("shown");

    QTest::newRow("seconds stop at 59") << "seconds" << 61 << 0 << "59";
    QTest::newRow("seconds do not carry") << "seconds" << 60 << 1 << "58";
    QTest::newRow("minutes stop at 999") << "minutes" << 1001 << 0 << "999";
    QTest::newRow("seconds stop at 0") << "seconds" << 0 << 2 << "0";
    QTest::newRow("minutes stop at 0") << "minutes" << 3 << 5 << "0";
}

void SpinBoxesTest::spinBoxesClampAtBothEnds()
{
    QFETCH(QString, box);
    QFETCH(int, upSteps);
    QFETCH(int, downSteps);
    QFETCH(QString, shown);

    auto *spinBox = child<StepSpinBox>(box);
    // With upSteps 0 this sends no key but still gives the box the focus before the Down keys.
    stepUp(box, upSteps);
    for (int i = 0; i < downSteps; ++i)
        QTest::keyClick(spinBox, Qt::Key_Down);
    QCOMPARE(spinBox->text(), shown);
    // The other box must stay at 0: a step past either end neither carries nor borrows.
    QCOMPARE(child<StepSpinBox>(box == "seconds" ? "minutes" : "seconds")->text(), QString("0"));
}

// The clicks land where the style places the arrows. At 176400 bytes a second, two seconds are
// 352800 / 1024 = 344.53125, so the result must follow the clicks as well as the text.
void SpinBoxesTest::spinBoxButtonsStep()
{
    auto *seconds = child<StepSpinBox>("seconds");
    const QPoint up = spinBoxButtonCentre(seconds, QStyle::SC_SpinBoxUp);
    const QPoint down = spinBoxButtonCentre(seconds, QStyle::SC_SpinBoxDown);

    QTest::mouseClick(seconds, Qt::LeftButton, {}, up);
    QTest::mouseClick(seconds, Qt::LeftButton, {}, up);
    QCOMPARE(seconds->text(), QString("2"));
    QCOMPARE(result(), QString("344.53125"));
    QTest::mouseClick(seconds, Qt::LeftButton, {}, down);
    QCOMPARE(result(), QString("172.265625"));
}

// Starting from 5 makes a larger step visible both ways: Qt's usual step of ten for Ctrl or a Page
// key would give 15 upwards, or 0 downwards after clamping.
void SpinBoxesTest::spinBoxesStepByOneWhateverTheModifier_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("expected");

    // Each from 5 minutes.
    QTest::newRow("Ctrl+Up") << "Up" << Qt::KeyboardModifiers(Qt::ControlModifier) << 6;
    QTest::newRow("Ctrl+Down") << "Down" << Qt::KeyboardModifiers(Qt::ControlModifier) << 4;
    QTest::newRow("Shift+Up") << "Up" << Qt::KeyboardModifiers(Qt::ShiftModifier) << 6;
    QTest::newRow("Ctrl+click on the up arrow") << "click up" << Qt::KeyboardModifiers(Qt::ControlModifier) << 6;
    QTest::newRow("Ctrl+click on the down arrow") << "click down" << Qt::KeyboardModifiers(Qt::ControlModifier) << 4;
    QTest::newRow("wheel up") << "wheel" << Qt::KeyboardModifiers() << 6;
    QTest::newRow("Ctrl+wheel up") << "wheel" << Qt::KeyboardModifiers(Qt::ControlModifier) << 6;
    // Three notches arrive as one event of 360 and count as one step.
    QTest::newRow("a fast wheel turn") << "wheel x3" << Qt::KeyboardModifiers() << 6;
    QTest::newRow("PageUp is refused") << "PageUp" << Qt::KeyboardModifiers() << 5;
    QTest::newRow("PageDown is refused") << "PageDown" << Qt::KeyboardModifiers() << 5;
}

void SpinBoxesTest::spinBoxesStepByOneWhateverTheModifier()
{
    QFETCH(QString, input);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, expected);

    stepUp("minutes", 5);
    auto *minutes = child<StepSpinBox>("minutes");
    if (input.startsWith("click")) {
        const auto button = input.endsWith("up") ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
        QTest::mouseClick(minutes, Qt::LeftButton, modifiers, spinBoxButtonCentre(minutes, button));
    } else if (input.startsWith("wheel")) {
        // One notch is 120; a fast turn delivers several notches in one event.
        const int notches = input.endsWith("x3") ? 3 : 1;
        const QPointF centre = minutes->rect().center();
        QWheelEvent wheel(centre, minutes->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(minutes, &wheel);
    } else {
        // A name that matches none of the first three falls through to PageDown, so a new key in
        // the table needs a branch here.
        const Qt::Key key = input == "Up" ? Qt::Key_Up : input == "Down" ? Qt::Key_Down
                            : input == "PageUp" ? Qt::Key_PageUp : Qt::Key_PageDown;
        QTest::keyClick(minutes, key, modifiers);
    }
    QCOMPARE(minutes->text(), QString::number(expected));
}

// The steps build on each other: the seconds go from 12 to 2, to empty, then to 1, so their order
// matters.
void SpinBoxesTest::spinBoxesRefuseTypingButAllowDelete()
{
    // At 44100 Hz twelve seconds would be 2067.1875 КБ and so shown in МБ; here they are 12 ×
    // 32000 / 1024 = 375.
    click(hz8000); // 8000 Hz keeps every result here in kilobytes
    stepUp("seconds", 12);
    auto *seconds = child<StepSpinBox>("seconds");
    QTest::keyClicks(seconds, "5a ");
    QTest::keyClick(seconds, Qt::Key_Backspace);
    QCOMPARE(seconds->text(), QString("12"));
    QCOMPARE(result(), QString("375"));

    // Digits from the clipboard, by the keys or (on X11) the middle button,
    // into the minutes, where "07" would be a valid number.
    auto *minutes = child<StepSpinBox>("minutes");
    minutes->setFocus();
    QApplication::clipboard()->setText("7");
    QTest::keyClick(minutes, Qt::Key_End);
    QTest::keyClick(minutes, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(minutes, Qt::Key_Insert, Qt::ShiftModifier);
    if (QApplication::clipboard()->supportsSelection()) {
        QApplication::clipboard()->setText("7", QClipboard::Selection);
        // The click goes to the line edit inside the spin box, where a middle-button paste is
        // handled.
        QTest::mouseClick(minutes->findChild<QLineEdit *>(), Qt::MiddleButton);
    }
    QCOMPARE(minutes->text(), QString("0"));
    seconds->setFocus();

    // Home puts the cursor before the 1 of 12, so Delete leaves 2, and 2 × 32000 / 1024 = 62.5.
    QTest::keyClick(seconds, Qt::Key_Home);
    QTest::keyClick(seconds, Qt::Key_Delete);
    QCOMPARE(seconds->text(), QString("2"));
    QCOMPARE(result(), QString("62.5"));

    // An emptied box counts as 0, and stepping starts again from there.
    QTest::keyClick(seconds, Qt::Key_Delete);
    QCOMPARE(seconds->text(), QString());
    QCOMPARE(result(), QString("0"));
    QTest::keyClick(seconds, Qt::Key_Up);
    QCOMPARE(seconds->text(), QString("1"));
    QCOMPARE(result(), QString("31.25"));
}

QTEST_MAIN(SpinBoxesTest)
#include "tst_spin_boxes.moc"
