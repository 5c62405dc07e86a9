#include "ui/StepSpinBox.h"

#include "widget_helpers.h"

#include <QtTest>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWheelEvent>

#include <memory>
#include <optional>

// The step-only spin box alone, out of any window: stepped by one with the
// keys, its buttons and the wheel, clamped at both ends, refusing typing,
// paste and cut but allowing Delete, an emptied box reading as its minimum;
// and changed() told once for each new text, however it came.
class StepSpinBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clampsAtBothEnds_data();
    void clampsAtBothEnds();
    void buttonsStep();
    void stepsByOneWhateverTheModifier_data();
    void stepsByOneWhateverTheModifier();
    void refusesTypingPasteAndCut();
    void deleteEmptiesToTheMinimum();
    void tellsEveryChangeOnce();

private:
    // A box of the seconds' range, as the window's design gives it.
    void openBox(int maximum);

    std::unique_ptr<StepSpinBox> box;
    std::optional<QSignalSpy> changes;
};

void StepSpinBoxTest::init()
{
    openBox(59);
}

void StepSpinBoxTest::cleanup()
{
    changes.reset();
    box.reset();
}

void StepSpinBoxTest::openBox(int maximum)
{
    changes.reset();
    box = std::make_unique<StepSpinBox>();
    box->setRange(0, maximum);
    box->show();
    QVERIFY(QTest::qWaitForWindowActive(box.get(), windowActiveWithinMs));
    box->setFocus();
    changes.emplace(box.get(), &StepSpinBox::changed);
}

void StepSpinBoxTest::clampsAtBothEnds_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("upSteps");
    QTest::addColumn<int>("downSteps");
    QTest::addColumn<QString>("shown");
    // One change a step, none at either end.
    QTest::addColumn<int>("changed");

    QTest::newRow("seconds stop at 59") << 59 << 61 << 0 << "59" << 59;
    QTest::newRow("seconds do not wrap") << 59 << 60 << 1 << "58" << 60;
    QTest::newRow("minutes stop at 999") << 999 << 1001 << 0 << "999" << 999;
    QTest::newRow("seconds stop at 0") << 59 << 0 << 2 << "0" << 0;
    QTest::newRow("minutes stop at 0") << 999 << 3 << 5 << "0" << 6;
}

void StepSpinBoxTest::clampsAtBothEnds()
{
    QFETCH(int, maximum);
    QFETCH(int, upSteps);
    QFETCH(int, downSteps);
    QFETCH(QString, shown);
    QFETCH(int, changed);

    openBox(maximum);
    for (int i = 0; i < upSteps; ++i)
        QTest::keyClick(box.get(), Qt::Key_Up);
    for (int i = 0; i < downSteps; ++i)
        QTest::keyClick(box.get(), Qt::Key_Down);
    QCOMPARE(box->text(), shown);
    QCOMPARE(changes->size(), changed);
}

void StepSpinBoxTest::buttonsStep()
{
    const QPoint up = spinBoxButtonCentre(box.get(), QStyle::SC_SpinBoxUp);
    const QPoint down = spinBoxButtonCentre(box.get(), QStyle::SC_SpinBoxDown);

    QTest::mouseClick(box.get(), Qt::LeftButton, {}, up);
    QTest::mouseClick(box.get(), Qt::LeftButton, {}, up);
    QCOMPARE(box->text(), QString("2"));
    QCOMPARE(changes->size(), 2);
    QTest::mouseClick(box.get(), Qt::LeftButton, {}, down);
    QCOMPARE(box->text(), QString("1"));
    QCOMPARE(changes->size(), 3);
}

void StepSpinBoxTest::stepsByOneWhateverTheModifier_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("expected");

    // Each from 5.
    QTest::newRow("Ctrl+Up") << "Up" << Qt::KeyboardModifiers(Qt::ControlModifier) << 6;
    QTest::newRow("Ctrl+Down") << "Down" << Qt::KeyboardModifiers(Qt::ControlModifier) << 4;
    QTest::newRow("Shift+Up") << "Up" << Qt::KeyboardModifiers(Qt::ShiftModifier) << 6;
    QTest::newRow("Ctrl+click on the up arrow") << "click up" << Qt::KeyboardModifiers(Qt::ControlModifier) << 6;
    QTest::newRow("Ctrl+click on the down arrow") << "click down" << Qt::KeyboardModifiers(Qt::ControlModifier) << 4;
    QTest::newRow("wheel up") << "wheel" << Qt::KeyboardModifiers() << 6;
    QTest::newRow("Ctrl+wheel up") << "wheel" << Qt::KeyboardModifiers(Qt::ControlModifier) << 6;
    QTest::newRow("a fast wheel turn") << "wheel x3" << Qt::KeyboardModifiers() << 6;
    QTest::newRow("PageUp is refused") << "PageUp" << Qt::KeyboardModifiers() << 5;
    QTest::newRow("PageDown is refused") << "PageDown" << Qt::KeyboardModifiers() << 5;
}

void StepSpinBoxTest::stepsByOneWhateverTheModifier()
{
    QFETCH(QString, input);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, expected);

    openBox(999);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(box.get(), Qt::Key_Up);
    changes->clear();
    if (input.startsWith("click")) {
        const auto button = input.endsWith("up") ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
        QTest::mouseClick(box.get(), Qt::LeftButton, modifiers, spinBoxButtonCentre(box.get(), button));
    } else if (input.startsWith("wheel")) {
        // One notch is 120; a fast turn delivers several notches in one event.
        const int notches = input.endsWith("x3") ? 3 : 1;
        const QPointF centre = box->rect().center();
        QWheelEvent wheel(centre, box->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box.get(), &wheel);
    } else {
        const Qt::Key key = input == "Up" ? Qt::Key_Up : input == "Down" ? Qt::Key_Down
                            : input == "PageUp" ? Qt::Key_PageUp : Qt::Key_PageDown;
        QTest::keyClick(box.get(), key, modifiers);
    }
    QCOMPARE(box->text(), QString::number(expected));
    QCOMPARE(changes->size(), expected == 5 ? 0 : 1);
}

void StepSpinBoxTest::refusesTypingPasteAndCut()
{
    // The minutes' range, where a digit typed or pasted after the 2 would
    // make a valid number.
    openBox(999);
    QTest::keyClick(box.get(), Qt::Key_Up);
    QTest::keyClick(box.get(), Qt::Key_Up);
    QTest::keyClick(box.get(), Qt::Key_End);
    changes->clear();
    QTest::keyClicks(box.get(), "5a ");
    QTest::keyClick(box.get(), Qt::Key_Backspace);
    QCOMPARE(box->text(), QString("2"));
    // An input method commits its text to the focus object, the box; its
    // composing text alone changes nothing either.
    QCOMPARE(QGuiApplication::focusObject(), box.get());
    QInputMethodEvent composing(QStringLiteral("7"), {});
    QApplication::sendEvent(QGuiApplication::focusObject(), &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("7"));
    QApplication::sendEvent(QGuiApplication::focusObject(), &committed);
    QCOMPARE(box->text(), QString("2"));

    // Digits from the clipboard, by the keys or (on X11) the middle button.
    QApplication::clipboard()->setText("7");
    QTest::keyClick(box.get(), Qt::Key_End);
    QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box.get(), Qt::Key_Insert, Qt::ShiftModifier);
    if (QApplication::clipboard()->supportsSelection()) {
        QApplication::clipboard()->setText("7", QClipboard::Selection);
        QTest::mouseClick(box->findChild<QLineEdit *>(), Qt::MiddleButton);
    }
    QCOMPARE(box->text(), QString("2"));

    // Cut would empty the box past its steps.
    box->selectAll();
    QTest::keySequence(box.get(), QKeySequence::Cut);
    QCOMPARE(box->text(), QString("2"));
    QCOMPARE(changes->size(), 0);
}

void StepSpinBoxTest::deleteEmptiesToTheMinimum()
{
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(box.get(), Qt::Key_Up);
    changes->clear();

    QTest::keyClick(box.get(), Qt::Key_Home);
    QTest::keyClick(box.get(), Qt::Key_Delete);
    QCOMPARE(box->text(), QString("2"));
    QCOMPARE(box->value(), 2);
    QCOMPARE(changes->size(), 1);

    // An emptied box reads as its minimum, and stepping starts again from there.
    QTest::keyClick(box.get(), Qt::Key_Delete);
    QCOMPARE(box->text(), QString());
    QCOMPARE(box->value(), 0);
    QCOMPARE(changes->size(), 2);
    QTest::keyClick(box.get(), Qt::Key_Up);
    QCOMPARE(box->text(), QString("1"));
    QCOMPARE(changes->size(), 3);
}

void StepSpinBoxTest::tellsEveryChangeOnce()
{
    // Whatever changed the text: a step (told by the spin box alone), a
    // value set by the program, Delete (told by its line edit alone).
    QTest::keyClick(box.get(), Qt::Key_Up);
    QCOMPARE(changes->size(), 1);
    box->setValue(30);
    QCOMPARE(changes->size(), 2);
    box->setValue(30);
    QCOMPARE(changes->size(), 2);
    QTest::keyClick(box.get(), Qt::Key_Home);
    QTest::keyClick(box.get(), Qt::Key_Delete);
    QCOMPARE(box->text(), QString("0"));
    QCOMPARE(changes->size(), 3);
}

QTEST_MAIN(StepSpinBoxTest)
#include "tst_step_spin_box.moc"
