#include "widget_helpers.h"

#include <QtTest>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <utility>

// The free entry ("Нестанд."): five places written over at the cursor, pasted
// into as typed, greyed out with its digits kept, entered by Tab without a
// selection.
class FreeEntryTest : public QObject, private CalculatorFixture
{
    Q_OBJECT

private slots:
    void init() { openCalculator(); }
    void cleanup() { closeCalculator(); }

    void freeEntryKeystrokes_data();
    void freeEntryKeystrokes();
    void freeEntryPaste_data();
    void freeEntryPaste();
    void freeEntryRefusesDigitsOfOtherScripts_data();
    void freeEntryRefusesDigitsOfOtherScripts();
    void greyedFreeEntryKeepsItsDigits();
    void tabIntoTheFreeEntrySelectsNothing();
};

void FreeEntryTest::freeEntryKeystrokes_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    // Where the cursor stands afterwards: after a snap back to 1, at the end,
    // behind the 1, as in a field given a new text.
    QTest::addColumn<int>("cursor");

    const auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
        QTestEventList events;
        for (const auto &[key, modifiers] : list)
            events.addKeyClick(key, modifiers);
        return events;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const QTestEventList eraseAll = keys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_Delete, none}});
    // The list owns its events, so a joined list takes copies.
    const auto afterErasing = [&](const QTestEventList &more) {
        QTestEventList joined = eraseAll;
        for (const QTestEvent *event : more)
            joined.append(event->clone());
        return joined;
    };

    // One second, stereo, 16 bits: the result is the frequency × 32 bits.
    QTest::newRow("untouched entry reads 44100") << QTestEventList() << "44100" << "172.265625" << 0;
    QTest::newRow("typing overwrites at the cursor") << keys({{Qt::Key_Home, none}, {Qt::Key_9, none}}) << "94100" << "367.578125" << 1;
    QTest::newRow("backspace empties the place before") << keys({{Qt::Key_End, none}, {Qt::Key_Backspace, none}}) << "4410_" << "17.2265625" << 4;
    QTest::newRow("backspace moves back a place each time") << keys({{Qt::Key_End, none}, {Qt::Key_Backspace, none}, {Qt::Key_Backspace, none}}) << "441__" << "1.72265625" << 3;
    QTest::newRow("leading empty places are not read") << keys({{Qt::Key_Home, none}, {Qt::Key_Delete, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}}) << "__100" << "0.390625" << 1;
    QTest::newRow("delete empties without moving on") << keys({{Qt::Key_End, none}, {Qt::Key_Left, none}, {Qt::Key_Delete, none}, {Qt::Key_Delete, none}}) << "4410_" << "17.2265625" << 4;
    QTest::newRow("erasing every digit resets to 1") << eraseAll << "____1" << "0.00390625" << 5;
    QTest::newRow("a blank between digits resets to 1") << keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}}) << "____1" << "0.00390625" << 5;
    QTest::newRow("a digit before the reset 1 resets again") << afterErasing(keys({{Qt::Key_Home, none}, {Qt::Key_4, none}})) << "____1" << "0.00390625" << 5;
    QTest::newRow("typing over a selection from the left") << afterErasing(keys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_4, none}})) << "4____" << "0.015625" << 1;
    QTest::newRow("each digit is read in turn") << afterErasing(keys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_4, none}, {Qt::Key_4, none}})) << "44___" << "0.171875" << 2;
    QTest::newRow("zero alone gives nothing") << keys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_0, none}}) << "0____" << "0" << 1;
    QTest::newRow("a selection is emptied, then written at its start") << keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_End, shift}, {Qt::Key_7, none}}) << "47___" << "0.18359375" << 2;
    QTest::newRow("delete stays on its place") << keys({{Qt::Key_Home, none}, {Qt::Key_Delete, none}, {Qt::Key_Delete, none}}) << "_4100" << "16.015625" << 0;
    QTest::newRow("letters are refused") << keys({{Qt::Key_Home, none}, {Qt::Key_A, none}, {Qt::Key_Space, none}}) << "44100" << "172.265625" << 0;
    QTest::newRow("typing past the last place does nothing") << keys({{Qt::Key_End, none}, {Qt::Key_7, none}}) << "44100" << "172.265625" << 5;
    // Ctrl+K deletes to the end of the line on X11 only (the free_entry_x11 run).
    QTest::newRow("Ctrl+K is refused") << keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_K, Qt::ControlModifier}}) << "44100" << "172.265625" << 1;
    QTest::newRow("undo is refused") << keys({{Qt::Key_Home, none}, {Qt::Key_9, none}, {Qt::Key_Z, Qt::ControlModifier}}) << "94100" << "367.578125" << 1;
}

void FreeEntryTest::freeEntryKeystrokes()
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

void FreeEntryTest::freeEntryPaste_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursor");

    // Pasting into "44100" is typing the clipboard's characters in turn.
    QTest::newRow("digits write over the places from the cursor") << 1 << 0 << "99" << "49900" << 3;
    QTest::newRow("a blank is refused, the digits go on") << 0 << 0 << "7 8" << "78100" << 2;
    QTest::newRow("letters are refused") << 0 << 0 << "1a2" << "12100" << 2;
    QTest::newRow("a letter alone changes nothing") << 2 << 0 << "x" << "44100" << 2;
    QTest::newRow("digits past the last place are dropped") << 3 << 0 << "9876" << "44198" << 5;
    QTest::newRow("a selection is emptied, then written at its start") << 2 << 3 << "5" << "445__" << 3;
    QTest::newRow("digits of another script are refused") << 0 << 0 << QString::fromUtf8("٤٤") << "44100" << 0;
}

void FreeEntryTest::freeEntryPaste()
{
    QFETCH(int, from);
    QFETCH(int, selected);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(int, cursor);

    click(otherFrequency);
    auto *field = child<MaskedDigitEdit>(frequencyField);
    field->setFocus();
    const QString untouched = field->text();
    for (const QKeySequence &paste : {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}) {
        field->setText(untouched);
        QTest::keyClick(field, Qt::Key_Home);
        for (int i = 0; i < from; ++i)
            QTest::keyClick(field, Qt::Key_Right);
        for (int i = 0; i < selected; ++i)
            QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
        QApplication::clipboard()->setText(clipboard);
        QTest::keySequence(field, paste);
        QCOMPARE(field->text(), shown);
        QCOMPARE(field->cursorPosition(), cursor);
        QVERIFY(!field->hasSelectedText());
    }
}

void FreeEntryTest::freeEntryRefusesDigitsOfOtherScripts_data()
{
    QTest::addColumn<QString>("digit");
    QTest::addColumn<bool>("byInputMethod");

    // Each a four, typed on its own keyboard or committed by an input method
    // (pasted, in freeEntryPaste).
    const std::pair<const char *, QString> fours[] = {{"Arabic-Indic", QString::fromUtf8("٤")},
                                                      {"Persian", QString::fromUtf8("۴")},
                                                      {"Devanagari", QString::fromUtf8("४")},
                                                      {"fullwidth", QString::fromUtf8("４")}};
    for (const auto &[script, four] : fours) {
        QTest::newRow(qPrintable(QStringLiteral("%1, typed").arg(script))) << four << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, from an input method").arg(script))) << four << true;
    }
}

void FreeEntryTest::freeEntryRefusesDigitsOfOtherScripts()
{
    QFETCH(QString, digit);
    QFETCH(bool, byInputMethod);

    stepUp("seconds", 1);
    click(otherFrequency);
    auto *field = child<MaskedDigitEdit>(frequencyField);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    if (byInputMethod) {
        QInputMethodEvent committed;
        committed.setCommitString(digit);
        QApplication::sendEvent(field, &committed);
    } else {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, digit);
        QApplication::sendEvent(field, &typed);
    }
    QCOMPARE(field->text(), QString("44100"));
    QCOMPARE(field->cursorPosition(), 0);
    QCOMPARE(result(), QString("172.265625"));
}

void FreeEntryTest::greyedFreeEntryKeepsItsDigits()
{
    stepUp("seconds", 1);
    chooseFreeEntry("12345");
    QCOMPARE(result(), QString("48.22265625"));

    click(hz48000);
    auto *field = child<MaskedDigitEdit>(frequencyField);
    QVERIFY(!field->isEnabled());
    QCOMPARE(field->text(), QString("12345"));
    QCOMPARE(result(), QString("187.5"));

    click(otherFrequency);
    QVERIFY(field->isEnabled());
    QCOMPARE(result(), QString("48.22265625"));
}

void FreeEntryTest::tabIntoTheFreeEntrySelectsNothing()
{
    stepUp("seconds", 1);
    click(otherFrequency);
    auto *field = child<MaskedDigitEdit>(frequencyField);
    child<QWidget>(otherFrequency)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(!field->hasSelectedText());
    // A field entered for the first time starts at its first place.
    QCOMPARE(field->cursorPosition(), 0);
    QTest::keyClick(field, Qt::Key_9);
    QCOMPARE(field->text(), QString("94100"));
    QCOMPARE(result(), QString("367.578125"));

    // Entered again, the cursor is where it was left.
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(!field->hasSelectedText());
    QCOMPARE(field->cursorPosition(), 2);
    QTest::keyClick(field, Qt::Key_8);
    QCOMPARE(field->text(), QString("94800"));

    // The result box selects nothing either.
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), resultDisplay);
    QVERIFY(!child<QLineEdit>(resultDisplay)->hasSelectedText());
}

QTEST_MAIN(FreeEntryTest)
#include "tst_free_entry.moc"
