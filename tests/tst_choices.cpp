/*
 * Drives the window of a sound file size calculator by clicks and key presses, then reads back the
 * result box and its unit. QtTest runs init() before every test function and every data row, and
 * cleanup() after it, so no choice carries over from one to the next. choices_data() fills the
 * table that choices() replays row by row, while the other tests walk through one scenario each.
 * Expected sizes are frequency × channels × bits / 8 × seconds in bytes, divided by 1024 for КБ
 * and once more for МБ.
 */
#include "widget_helpers.h"

#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// The calculator as it opens, and its choices of frequency, channels and bit
// depth: each click or key recalculates the result and its unit.
class ChoicesTest : public QObject, private CalculatorFixture
{
    Q_OBJECT

private slots:
    void init() { openCalculator(); }
    void cleanup() { closeCalculator(); }

    void opensInDesignedState();
    void firstChangeReplacesPlaceholder();
    void choices_data();
    void choices();
    void monoHalvesStereo();
    void arrowAndSpaceKeysCheckAndRecalculate();
};

void ChoicesTest::opensInDesignedState()
{
    QCOMPARE(form->windowTitle(), QString("Ovrik Sound file size calculator"));
    QCOMPARE(child<StepSpinBox>("minutes")->text(), QString("0"));
    QCOMPARE(child<StepSpinBox>("seconds")->text(), QString("0"));
    // All three can be checked at once only because the buttons exclude each other within a group,
    // not across groups.
    QVERIFY(child<QRadioButton>("stereo")->isChecked());
    QVERIFY(child<QRadioButton>(hz44100)->isChecked());
    QVERIFY(child<QRadioButton>(sixteenBits)->isChecked());
    QVERIFY(!child<MaskedDigitEdit>(frequencyField)->isEnabled());
    QCOMPARE(child<MaskedDigitEdit>(frequencyField)->text(), QString("44100"));
    QCOMPARE(result(), QString("000"));
    QCOMPARE(unit(), QString("кБ"));
    QVERIFY(child<QLineEdit>(resultDisplay)->isReadOnly());

    const QStringList captions = {child<QGroupBox>("GroupBox1")->title(), child<QGroupBox>("RadioGroup1")->title(),
                                  child<QGroupBox>("RadioGroup2")->title(), child<QGroupBox>("RadioGroup3")->title(),
                                  child<QRadioButton>(otherFrequency)->text(), child<QLabel>(sizeCaption)->text(),
                                  child<QPushButton>(aboutButton)->text()};
    QCOMPARE(captions, (QStringList{"Продолжительность", "Частота", "Каналы", "Разрядность", "Нестанд.", "Размер:", "?"}));

    // Three independent groups: each panel holds its own buttons.
    QCOMPARE(child<QRadioButton>(mono)->parentWidget()->objectName(), QString("Panel1"));
    QCOMPARE(child<QRadioButton>(fourBits)->parentWidget()->objectName(), QString("Panel2"));
    QCOMPARE(child<QRadioButton>(otherFrequency)->parentWidget()->objectName(), QString("Panel3"));
}

void ChoicesTest::firstChangeReplacesPlaceholder()
{
    // The duration is still zero, so this is a calculated 0, told from the opening state by its
    // single digit and the capital К of its unit.
    click(mono);
    QCOMPARE(result(), QString("0"));
    QCOMPARE(unit(), QString("КБ"));
    // A short result keeps the window's font; only long ones shrink to fit.
    QCOMPARE(child<QLineEdit>(resultDisplay)->font().pointSizeF(), form->font().pointSizeF());
}

void ChoicesTest::choices_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unitCaption");

    QTest::newRow("one second, defaults") << QStringList{} << 0 << 1 << "172.265625" << "КБ";
    QTest::newRow("one minute, defaults") << QStringList{} << 1 << 0 << "10.0936889648438" << "МБ";
    // 31752000 bytes / 1048576 is exactly 30.28106689453125. At fifteen significant digits the
    // last 5 is a tie: it must give ...313, where rounding half to even would give ...312.
    QTest::newRow("three minutes, half rounds up") << QStringList{} << 3 << 0 << "30.2810668945313" << "МБ";
    QTest::newRow("22000 mono 8 bits") << QStringList{hz22000, mono, eightBits} << 0 << 1 << "21.484375" << "КБ";
    // Four bits are half a byte: 11000 × 0.5 = 5500 bytes, / 1024 = 5.37109375.
    QTest::newRow("11000 mono 4 bits") << QStringList{hz11000, mono, fourBits} << 0 << 1 << "5.37109375" << "КБ";
    QTest::newRow("48000 stereo 24 bits") << QStringList{hz48000, twentyFourBits} << 0 << 1 << "281.25" << "КБ";
    QTest::newRow("32000 back to stereo") << QStringList{hz32000, mono, "stereo"} << 0 << 2 << "250" << "КБ";
    QTest::newRow("8000 mono 16 bits") << QStringList{hz8000, mono} << 2 << 0 << "1.8310546875" << "МБ";
}

void ChoicesTest::choices()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QFETCH(QString, unitCaption);

    // An empty list leaves the defaults in place. The clicks come while the duration is zero, so
    // the steps below must calculate with choices made earlier.
    for (const QString &button : clicks)
        click(button);
    stepUp("minutes", minutes);
    stepUp("seconds", seconds);
    QCOMPARE(result(), text);
    QCOMPARE(unit(), unitCaption);
}

void ChoicesTest::monoHalvesStereo()
{
    stepUp("seconds", 3);
    click(hz48000);
    const double stereo = result().toDouble();
    click(mono);
    // 562.5 КБ becomes 281.25 КБ for three seconds at 48000 Hz and 16 bits.
    QCOMPARE(result().toDouble(), stereo / 2);
    click("stereo");
    QCOMPARE(result().toDouble(), stereo);
}

void ChoicesTest::arrowAndSpaceKeysCheckAndRecalculate()
{
    stepUp("seconds", 1);
    auto *f2 = child<QRadioButton>(hz44100);
    f2->setFocus();
    // An arrow key checks the button it moves to, with no click: 32000 × 4 / 1024 = 125.
    QTest::keyClick(f2, Qt::Key_Down);
    QVERIFY(child<QRadioButton>(hz32000)->isChecked());
    QCOMPARE(result(), QString("125"));

    auto *b4 = child<QRadioButton>(fourBits);
    b4->setFocus();
    // The 32000 Hz chosen by the arrow key still counts here: 32000 × 2 × 0.5 / 1024 = 31.25.
    QTest::keyClick(b4, Qt::Key_Space);
    QVERIFY(b4->isChecked());
    QCOMPARE(result(), QString("31.25"));
}

QTEST_MAIN(ChoicesTest)
#include "tst_choices.moc"
