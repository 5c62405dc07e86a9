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
    QVERIFY(child<QRadioButton>("stereo")->isChecked());
    QVERIFY(child<QRadioButton>("f2")->isChecked());
    QVERIFY(child<QRadioButton>("b2")->isChecked());
    QVERIFY(!child<MaskedDigitEdit>("MaskEdit1")->isEnabled());
    QCOMPARE(child<MaskedDigitEdit>("MaskEdit1")->text(), QString("44100"));
    QCOMPARE(result(), QString("000"));
    QCOMPARE(unit(), QString("кБ"));
    QVERIFY(child<QLineEdit>("Edit1")->isReadOnly());

    const QStringList captions = {child<QGroupBox>("GroupBox1")->title(), child<QGroupBox>("RadioGroup1")->title(),
                                  child<QGroupBox>("RadioGroup2")->title(), child<QGroupBox>("RadioGroup3")->title(),
                                  child<QRadioButton>("f7")->text(), child<QLabel>("Label3")->text(),
                                  child<QPushButton>("BitBtn1")->text()};
    QCOMPARE(captions, (QStringList{"Продолжительность", "Частота", "Каналы", "Разрядность", "Нестанд.", "Размер:", "?"}));

    // Three independent groups: each panel holds its own buttons.
    QCOMPARE(child<QRadioButton>("RadioButton3")->parentWidget()->objectName(), QString("Panel1"));
    QCOMPARE(child<QRadioButton>("b4")->parentWidget()->objectName(), QString("Panel2"));
    QCOMPARE(child<QRadioButton>("f7")->parentWidget()->objectName(), QString("Panel3"));
}

void ChoicesTest::firstChangeReplacesPlaceholder()
{
    click("RadioButton3");
    QCOMPARE(result(), QString("0"));
    QCOMPARE(unit(), QString("КБ"));
    // A short result keeps the window's font; only long ones shrink to fit.
    QCOMPARE(child<QLineEdit>("Edit1")->font().pointSizeF(), form->font().pointSizeF());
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
    QTest::newRow("three minutes, half rounds up") << QStringList{} << 3 << 0 << "30.2810668945313" << "МБ";
    QTest::newRow("22000 mono 8 bits") << QStringList{"f4", "RadioButton3", "b3"} << 0 << 1 << "21.484375" << "КБ";
    QTest::newRow("11000 mono 4 bits") << QStringList{"f5", "RadioButton3", "b4"} << 0 << 1 << "5.37109375" << "КБ";
    QTest::newRow("48000 stereo 24 bits") << QStringList{"f1", "b1"} << 0 << 1 << "281.25" << "КБ";
    QTest::newRow("32000 back to stereo") << QStringList{"f3", "RadioButton3", "stereo"} << 0 << 2 << "250" << "КБ";
    QTest::newRow("8000 mono 16 bits") << QStringList{"f6", "RadioButton3"} << 2 << 0 << "1.8310546875" << "МБ";
}

void ChoicesTest::choices()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QFETCH(QString, unitCaption);

    for (const QString &button : clicks)
        click(button.toLatin1().constData());
    stepUp("minutes", minutes);
    stepUp("seconds", seconds);
    QCOMPARE(result(), text);
    QCOMPARE(unit(), unitCaption);
}

void ChoicesTest::monoHalvesStereo()
{
    stepUp("seconds", 3);
    click("f1");
    const double stereo = result().toDouble();
    click("RadioButton3");
    QCOMPARE(result().toDouble(), stereo / 2);
    click("stereo");
    QCOMPARE(result().toDouble(), stereo);
}

void ChoicesTest::arrowAndSpaceKeysCheckAndRecalculate()
{
    stepUp("seconds", 1);
    auto *f2 = child<QRadioButton>("f2");
    f2->setFocus();
    QTest::keyClick(f2, Qt::Key_Down);
    QVERIFY(child<QRadioButton>("f3")->isChecked());
    QCOMPARE(result(), QString("125"));

    auto *b4 = child<QRadioButton>("b4");
    b4->setFocus();
    QTest::keyClick(b4, Qt::Key_Space);
    QVERIFY(b4->isChecked());
    QCOMPARE(result(), QString("31.25"));
}

QTEST_MAIN(ChoicesTest)
#include "tst_choices.moc"
