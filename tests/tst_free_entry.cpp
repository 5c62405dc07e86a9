#include "widget_helpers.h"

#include <QtTest>

#include <QLineEdit>

#include <utility>

// The free entry ("Нестанд.") in the window: what it feeds the calculation,
// the snap back to 1 of an entry that does not read as a number, greyed out
// with its digits kept, entered by Tab without a selection. How the field
// itself takes keys, pastes and the focus is tst_masked_digit_edit's.
class FreeEntryTest : public QObject, private CalculatorFixture
{
    Q_OBJECT

private slots:
    void init() { openCalculator(); }
    void cleanup() { closeCalculator(); }

    void freeEntryFeedsTheFrequency_data();
    void freeEntryFeedsTheFrequency();
    void greyedFreeEntryKeepsItsDigits();
    void tabIntoTheFreeEntrySelectsNothing();
};

void FreeEntryTest::freeEntryFeedsTheFrequency_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    // Where the cursor stands afterwards: after a snap back to 1, at the end,
    // behind the 1, as in a field given a new text.
    QTest::addColumn<int>("cursor");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const QTestEventList eraseAll = pressedKeys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_Delete, none}});
    // The list owns its events, so a joined list takes copies.
    const auto afterErasing = [&](const QTestEventList &more) {
        QTestEventList joined = eraseAll;
        for (const QTestEvent *event : more)
            joined.append(event->clone());
        return joined;
    };

    // One second, stereo, 16 bits: the result is the frequency × 32 bits.
    QTest::newRow("untouched entry reads 44100") << QTestEventList() << "44100" << "172.265625" << 0;
    QTest::newRow("typing overwrites at the cursor") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_9, none}}) << "94100" << "367.578125" << 1;
    QTest::newRow("an empty place at the end is a trailing blank") << pressedKeys({{Qt::Key_End, none}, {Qt::Key_Backspace, none}}) << "4410_" << "17.2265625" << 4;
    QTest::newRow("leading empty places are not read") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_Delete, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}}) << "__100" << "0.390625" << 1;
    QTest::newRow("erasing every digit resets to 1") << eraseAll << "____1" << "0.00390625" << 5;
    QTest::newRow("a blank between digits resets to 1") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}}) << "____1" << "0.00390625" << 5;
    QTest::newRow("a digit before the reset 1 resets again") << afterErasing(pressedKeys({{Qt::Key_Home, none}, {Qt::Key_4, none}})) << "____1" << "0.00390625" << 5;
    QTest::newRow("typing over a selection from the left") << afterErasing(pressedKeys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_4, none}})) << "4____" << "0.015625" << 1;
    QTest::newRow("each digit is read in turn") << afterErasing(pressedKeys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_4, none}, {Qt::Key_4, none}})) << "44___" << "0.171875" << 2;
    QTest::newRow("zero alone gives nothing") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_0, none}}) << "0____" << "0" << 1;
}

void FreeEntryTest::freeEntryFeedsTheFrequency()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    QFETCH(int, cursor);

    stepUp("seconds", 1);
    click(otherFrequency);
    auto *field = child<MaskedDigitEdit>(frequencyField);
    QVERIFY(field->isEnabled());
    field->setFocus();
    keys.simulate(field);
    QCOMPARE(field->text(), shown);
    QCOMPARE(field->cursorPosition(), cursor);
    QCOMPARE(result(), text);
    QCOMPARE(unit(), QString("КБ"));
}

void FreeEntryTest::greyedFreeEntryKeepsItsDigits()
{
    stepUp("seconds", 1);
    chooseFreeEntry("12345");
    QCOMPARE(result(), QString("48.22265625"));

    // The preset takes over the calculation, 48000 / 256 = 187.5, while the disabled field still
    // shows its own digits.
    click(hz48000);
    auto *field = child<MaskedDigitEdit>(frequencyField);
    QVERIFY(!field->isEnabled());
    QCOMPARE(field->text(), QString("12345"));
    QCOMPARE(result(), QString("187.5"));

    // Nothing is typed again: the kept 12345 is used at once, 12345 / 256 = 48.22265625.
    click(otherFrequency);
    QVERIFY(field->isEnabled());
    QCOMPARE(result(), QString("48.22265625"));
}

void FreeEntryTest::tabIntoTheFreeEntrySelectsNothing()
{
    stepUp("seconds", 1);
    click(otherFrequency);
    auto *field = child<MaskedDigitEdit>(frequencyField);
    // Focus starts on the button just before the field, so that the next Tab enters it. A plain
    // QLineEdit selects its whole text when entered that way, and the first digit would then empty
    // the other places.
    child<QWidget>(otherFrequency)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(!field->hasSelectedText());
    // A field entered for the first time starts at its first place.
    QCOMPARE(field->cursorPosition(), 0);
    // With no selection only the first place changes, and the cursor moves on to 1.
    QTest::keyClick(field, Qt::Key_9);
    QCOMPARE(field->text(), QString("94100"));
    QCOMPARE(result(), QString("367.578125"));

    // Entered again, the cursor is where it was left.
    QTest::keyClick(field, Qt::Key_Right);
    // Leaves with the cursor at 2, one step from the 9 and one from Right, then comes straight
    // back.
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(!field->hasSelectedText());
    QCOMPARE(field->cursorPosition(), 2);
    // Written at the remembered place, the third: "94100" becomes "94800".
    QTest::keyClick(field, Qt::Key_8);
    QCOMPARE(field->text(), QString("94800"));

    // The result box selects nothing either.
    QTest::keyClick(field, Qt::Key_Tab);
    // Minutes and seconds lie between the field and the result box, hence three Tabs in all.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), resultDisplay);
    QVERIFY(!child<QLineEdit>(resultDisplay)->hasSelectedText());
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(FreeEntryTest)
#include "tst_free_entry.moc"
