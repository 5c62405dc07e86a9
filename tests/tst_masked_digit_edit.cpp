#include "ui/MaskedDigitEdit.h"

#include "widget_helpers.h"

#include <QtTest>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

// The free entry alone, out of any window: five places written over at the
// cursor and emptied in place, pasted into as typed, refusing what is not
// an ASCII digit; what the program reads of it; where its cursor stands
// when it is entered. Its changes are watched on textChanged, which the
// window recalculates on.
class MaskedDigitEditTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithEmptyPlaces();
    void fieldTextReadsThePlaces_data();
    void fieldTextReadsThePlaces();
    void setFieldTextAlignsRight_data();
    void setFieldTextAlignsRight();
    void keystrokes_data();
    void keystrokes();
    void paste_data();
    void paste();
    void cutEmptiesTheSelectedPlaces();
    void middleClickPastesNothing();
    void refusesDigitsOfOtherScripts_data();
    void refusesDigitsOfOtherScripts();
    void cursorStaysOutOfATextPutInOnChange();
    void enteredAtTheFirstPlaceThenWhereLeft();

private:
    std::unique_ptr<MaskedDigitEdit> field;
    std::optional<QSignalSpy> changes;
};

void MaskedDigitEditTest::init()
{
    // As the window's design gives it.
    field = std::make_unique<MaskedDigitEdit>();
    field->setFieldText(QStringLiteral("44100"));
    field->show();
    QVERIFY(QTest::qWaitForWindowActive(field.get(), windowActiveWithinMs));
    field->setFocus();
    changes.emplace(field.get(), &QLineEdit::textChanged);
}

void MaskedDigitEditTest::cleanup()
{
    changes.reset();
    field.reset();
}

void MaskedDigitEditTest::startsWithEmptyPlaces()
{
    const MaskedDigitEdit fresh;
    QCOMPARE(fresh.text(), QString("_____"));
    QCOMPARE(fresh.fieldText(), QString());
    // Nothing else would hold it to five places: no mask, no undo.
    QVERIFY(fresh.inputMask().isEmpty());
    QVERIFY(!fresh.acceptDrops());
}

void MaskedDigitEditTest::fieldTextReadsThePlaces_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("read");

    QTest::newRow("every place a digit") << "44100" << "44100";
    QTest::newRow("empty places at the start left out") << "___41" << "41";
    QTest::newRow("an empty place between digits a space") << "44_00" << "44 00";
    QTest::newRow("empty places at the end spaces") << "441__" << "441  ";
    QTest::newRow("every place empty") << "_____" << "";
}

void MaskedDigitEditTest::fieldTextReadsThePlaces()
{
    QFETCH(QString, shown);
    QFETCH(QString, read);
    field->setText(shown);
    QCOMPARE(field->fieldText(), read);
}

void MaskedDigitEditTest::setFieldTextAlignsRight_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");

    QTest::newRow("one digit") << "1" << "____1";
    QTest::newRow("five digits") << "12345" << "12345";
    QTest::newRow("more than five: the first five") << "123456" << "12345";
    QTest::newRow("what is not a digit an empty place") << "4 1" << "__4_1";
    QTest::newRow("nothing") << "" << "_____";
}

void MaskedDigitEditTest::setFieldTextAlignsRight()
{
    QFETCH(QString, given);
    QFETCH(QString, shown);
    field->setFieldText(given);
    QCOMPARE(field->text(), shown);
}

void MaskedDigitEditTest::keystrokes_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("cursor");
    // How many times the text changed: once for each key that changed it.
    QTest::addColumn<int>("changed");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

    QTest::newRow("untouched") << QTestEventList() << "44100" << "44100" << 0 << 0;
    QTest::newRow("typing overwrites at the cursor") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_9, none}}) << "94100" << "94100" << 1 << 1;
    QTest::newRow("backspace empties the place before") << pressedKeys({{Qt::Key_End, none}, {Qt::Key_Backspace, none}}) << "4410_" << "4410 " << 4 << 1;
    QTest::newRow("backspace moves back a place each time") << pressedKeys({{Qt::Key_End, none}, {Qt::Key_Backspace, none}, {Qt::Key_Backspace, none}}) << "441__" << "441  " << 3 << 2;
    QTest::newRow("backspace at the first place does nothing") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_Backspace, none}}) << "44100" << "44100" << 0 << 0;
    QTest::newRow("delete empties without moving on") << pressedKeys({{Qt::Key_End, none}, {Qt::Key_Left, none}, {Qt::Key_Delete, none}, {Qt::Key_Delete, none}}) << "4410_" << "4410 " << 4 << 1;
    QTest::newRow("delete stays on its place") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_Delete, none}, {Qt::Key_Delete, none}}) << "_4100" << "4100" << 0 << 1;
    QTest::newRow("delete past the last place does nothing") << pressedKeys({{Qt::Key_End, none}, {Qt::Key_Delete, none}}) << "44100" << "44100" << 5 << 0;
    QTest::newRow("leading empty places are not read") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_Delete, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}}) << "__100" << "100" << 1 << 2;
    QTest::newRow("a blank between digits") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}}) << "44_00" << "44 00" << 2 << 1;
    QTest::newRow("delete empties a selection") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_Delete, none}}) << "_____" << "" << 0 << 1;
    QTest::newRow("backspace empties a selection") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Backspace, none}}) << "4__00" << "4  00" << 1 << 1;
    QTest::newRow("typing over a selection from the left") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_4, none}}) << "4____" << "4    " << 1 << 1;
    QTest::newRow("each digit is written in turn") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_4, none}, {Qt::Key_4, none}}) << "44___" << "44   " << 2 << 2;
    QTest::newRow("a selection is emptied, then written at its start") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_End, shift}, {Qt::Key_7, none}}) << "47___" << "47   " << 2 << 1;
    QTest::newRow("letters are refused") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_A, none}, {Qt::Key_Space, none}}) << "44100" << "44100" << 0 << 0;
    QTest::newRow("typing past the last place does nothing") << pressedKeys({{Qt::Key_End, none}, {Qt::Key_7, none}}) << "44100" << "44100" << 5 << 0;
    // Ctrl+K deletes to the end of the line on X11 only (the masked_digit_edit_x11 run).
    QTest::newRow("Ctrl+K is refused") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_K, ctrl}}) << "44100" << "44100" << 1 << 0;
    // Deleting a word would close up the places: with Ctrl, Delete and
    // Backspace empty one place, as without.
    QTest::newRow("Ctrl+Delete empties one place") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_Delete, ctrl}}) << "_4100" << "4100" << 0 << 1;
    QTest::newRow("Ctrl+Backspace empties one place") << pressedKeys({{Qt::Key_End, none}, {Qt::Key_Backspace, ctrl}}) << "4410_" << "4410 " << 4 << 1;
    QTest::newRow("undo is refused") << pressedKeys({{Qt::Key_Home, none}, {Qt::Key_9, none}, {Qt::Key_Z, ctrl}}) << "94100" << "94100" << 1 << 1;
}

void MaskedDigitEditTest::keystrokes()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, shown);
    QFETCH(QString, read);
    QFETCH(int, cursor);
    QFETCH(int, changed);

    keys.simulate(field.get());
    QCOMPARE(field->text(), shown);
    QCOMPARE(field->fieldText(), read);
    QCOMPARE(field->cursorPosition(), cursor);
    QCOMPARE(changes->size(), changed);
}

void MaskedDigitEditTest::paste_data()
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

void MaskedDigitEditTest::paste()
{
    QFETCH(int, from);
    QFETCH(int, selected);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(int, cursor);

    const QString untouched = field->text();
    for (const QKeySequence &paste : {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}) {
        field->setText(untouched);
        QTest::keyClick(field.get(), Qt::Key_Home);
        for (int i = 0; i < from; ++i)
            QTest::keyClick(field.get(), Qt::Key_Right);
        for (int i = 0; i < selected; ++i)
            QTest::keyClick(field.get(), Qt::Key_Right, Qt::ShiftModifier);
        QApplication::clipboard()->setText(clipboard);
        changes->clear();
        QTest::keySequence(field.get(), paste);
        QCOMPARE(field->text(), shown);
        QCOMPARE(field->cursorPosition(), cursor);
        QVERIFY(!field->hasSelectedText());
        // One paste, one change at most.
        QCOMPARE(changes->size(), shown == untouched ? 0 : 1);
    }
}

void MaskedDigitEditTest::cutEmptiesTheSelectedPlaces()
{
    QTest::keyClick(field.get(), Qt::Key_Home);
    QTest::keyClick(field.get(), Qt::Key_Right);
    QTest::keyClick(field.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(field.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keySequence(field.get(), QKeySequence::Cut);
    QCOMPARE(QApplication::clipboard()->text(), QString("41"));
    QCOMPARE(field->text(), QString("4__00"));
    QCOMPARE(field->cursorPosition(), 1);
    QCOMPARE(changes->size(), 1);

    // Nothing selected, nothing cut.
    QTest::keySequence(field.get(), QKeySequence::Cut);
    QCOMPARE(field->text(), QString("4__00"));
    QCOMPARE(changes->size(), 1);
}

void MaskedDigitEditTest::middleClickPastesNothing()
{
    // The X11 selection, where there is one, pasted by the middle button.
    const QClipboard::Mode mode =
        QApplication::clipboard()->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard;
    QApplication::clipboard()->setText(QStringLiteral("7"), mode);
    QTest::mouseClick(field.get(), Qt::MiddleButton, {}, field->rect().center());
    QCOMPARE(field->text(), QString("44100"));
    QCOMPARE(changes->size(), 0);
}

void MaskedDigitEditTest::refusesDigitsOfOtherScripts_data()
{
    QTest::addColumn<QString>("digit");
    QTest::addColumn<bool>("byInputMethod");

    // Each a four, typed on its own keyboard or committed by an input method
    // (pasted, in paste).
    const std::pair<const char *, QString> fours[] = {{"Arabic-Indic", QString::fromUtf8("٤")},
                                                      {"Persian", QString::fromUtf8("۴")},
                                                      {"Devanagari", QString::fromUtf8("४")},
                                                      {"fullwidth", QString::fromUtf8("４")}};
    for (const auto &[script, four] : fours) {
        QTest::newRow(qPrintable(QStringLiteral("%1, typed").arg(script))) << four << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, from an input method").arg(script))) << four << true;
    }
    // An ASCII digit from an input method is taken, as typed.
    QTest::newRow("ASCII, from an input method") << "9" << true;
}

void MaskedDigitEditTest::refusesDigitsOfOtherScripts()
{
    QFETCH(QString, digit);
    QFETCH(bool, byInputMethod);

    QTest::keyClick(field.get(), Qt::Key_Home);
    if (byInputMethod) {
        QInputMethodEvent committed;
        committed.setCommitString(digit);
        QApplication::sendEvent(field.get(), &committed);
    } else {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, digit);
        QApplication::sendEvent(field.get(), &typed);
    }
    const bool taken = digit == u"9";
    QCOMPARE(field->text(), QString(taken ? "94100" : "44100"));
    QCOMPARE(field->cursorPosition(), taken ? 1 : 0);
    QCOMPARE(changes->size(), taken ? 1 : 0);
}

void MaskedDigitEditTest::cursorStaysOutOfATextPutInOnChange()
{
    // A change handler that puts another text in, as the window's snap back
    // to 1 does: the field keeps the cursor that the new text left, at its
    // end, rather than placing its own in a text it did not write.
    connect(field.get(), &QLineEdit::textChanged, field.get(), [this] {
        if (field->fieldText().isEmpty())
            field->setFieldText(QStringLiteral("1"));
    });
    QTest::keyClick(field.get(), Qt::Key_Home);
    QTest::keyClick(field.get(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(field.get(), Qt::Key_Delete);
    QCOMPARE(field->text(), QString("____1"));
    QCOMPARE(field->cursorPosition(), 5);
    QCOMPARE(changes->size(), 2);
}

void MaskedDigitEditTest::enteredAtTheFirstPlaceThenWhereLeft()
{
    // A field not yet entered, given a text (which leaves Qt's cursor at its
    // end), and a neighbour to Tab to and from.
    QWidget pair;
    auto *fresh = new MaskedDigitEdit(&pair);
    auto *neighbour = new QLineEdit(&pair);
    auto *layout = new QVBoxLayout(&pair);
    layout->addWidget(fresh);
    layout->addWidget(neighbour);
    fresh->setFieldText(QStringLiteral("44100"));
    QCOMPARE(fresh->cursorPosition(), 5);
    neighbour->setFocus();
    pair.show();
    QVERIFY(QTest::qWaitForWindowActive(&pair, windowActiveWithinMs));
    QCOMPARE(QApplication::focusWidget(), neighbour);

    // Entered by Tab: no selection, which the first digit would replace,
    // and the cursor at the first place.
    QTest::keyClick(neighbour, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fresh);
    QVERIFY(!fresh->hasSelectedText());
    QCOMPARE(fresh->cursorPosition(), 0);
    QTest::keyClick(fresh, Qt::Key_9);
    QCOMPARE(fresh->text(), QString("94100"));

    // Entered again, the cursor is where it was left.
    QTest::keyClick(fresh, Qt::Key_Right);
    QTest::keyClick(fresh, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), neighbour);
    QTest::keyClick(neighbour, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), fresh);
    QVERIFY(!fresh->hasSelectedText());
    QCOMPARE(fresh->cursorPosition(), 2);
    QTest::keyClick(fresh, Qt::Key_8);
    QCOMPARE(fresh->text(), QString("94800"));
}

QTEST_MAIN(MaskedDigitEditTest)
#include "tst_masked_digit_edit.moc"
