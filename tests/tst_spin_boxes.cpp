#include "widget_helpers.h"

#include <QtTest>

// The minutes and seconds boxes in the window: each feeds the duration,
// the seconds never carry into the minutes, and an edit by Delete is
// recalculated as a step is. How a box itself steps, clamps and refuses
// typing is tst_step_spin_box's.
class SpinBoxesTest : public QObject, private CalculatorFixture
{
    Q_OBJECT

private slots:
    void init() { openCalculator(); }
    void cleanup() { closeCalculator(); }

    void boxesFeedTheDuration();
    void secondsDoNotCarryIntoMinutes();
    void deleteInABoxIsRecalculated();
};

void SpinBoxesTest::boxesFeedTheDuration()
{
    // 44100 Hz, stereo, 16 bits: 172.265625 KB a second.
    auto *seconds = child<StepSpinBox>("seconds");
    const QPoint up = spinBoxButtonCentre(seconds, QStyle::SC_SpinBoxUp);
    const QPoint down = spinBoxButtonCentre(seconds, QStyle::SC_SpinBoxDown);
    QTest::mouseClick(seconds, Qt::LeftButton, {}, up);
    QTest::mouseClick(seconds, Qt::LeftButton, {}, up);
    QCOMPARE(result(), QString("344.53125"));
    QTest::mouseClick(seconds, Qt::LeftButton, {}, down);
    QCOMPARE(result(), QString("172.265625"));

    // A minute is sixty seconds.
    stepUp("minutes", 1);
    QCOMPARE(result(), QString("10.2619171142578"));
    QCOMPARE(unit(), QString("МБ"));
}

void SpinBoxesTest::secondsDoNotCarryIntoMinutes()
{
    stepUp("seconds", 60);
    QCOMPARE(child<StepSpinBox>("seconds")->text(), QString("59"));
    QCOMPARE(child<StepSpinBox>("minutes")->text(), QString("0"));
    QCOMPARE(result(), QString("9.92546081542969"));
    QTest::keyClick(child<StepSpinBox>("seconds"), Qt::Key_Down);
    QCOMPARE(child<StepSpinBox>("seconds")->text(), QString("58"));
    QCOMPARE(child<StepSpinBox>("minutes")->text(), QString("0"));
}

void SpinBoxesTest::deleteInABoxIsRecalculated()
{
    click(hz8000); // 8000 Hz keeps every result here in kilobytes
    stepUp("seconds", 12);
    auto *seconds = child<StepSpinBox>("seconds");
    QTest::keyClicks(seconds, "5a ");
    QTest::keyClick(seconds, Qt::Key_Backspace);
    QCOMPARE(result(), QString("375"));

    QTest::keyClick(seconds, Qt::Key_Home);
    QTest::keyClick(seconds, Qt::Key_Delete);
    QCOMPARE(seconds->text(), QString("2"));
    QCOMPARE(result(), QString("62.5"));

    // An emptied box counts as 0, and stepping starts again from there.
    QTest::keyClick(seconds, Qt::Key_Delete);
    QCOMPARE(seconds->text(), QString());
    QCOMPARE(result(), QString("0"));
    QTest::keyClick(seconds, Qt::Key_Up);
    QCOMPARE(result(), QString("31.25"));
}

QTEST_MAIN(SpinBoxesTest)
#include "tst_spin_boxes.moc"
