#include "ui/MaskedDigitEdit.h"
#include "ui/StepSpinBox.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include "exact_size.h"
#include "widget_helpers.h"

#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <random>

// A long seeded walk of real input events through the calculator window.
// After every event the window must agree with the arithmetic done afresh
// from what its controls show, by a reckoning that shares no code with the
// program: the free entry read by its own reader of the five places, the
// size by exact integer arithmetic (exact_size.h). Set SOUNDSIZE_WALK_SEED
// to replay a walk.
class RandomWalkTest : public QObject
{
    Q_OBJECT

private slots:
    void windowStaysConsistent();

private:
    QString inconsistency(TForm1 &window);
};

namespace {

const QString radioNames[] = {QStringLiteral("stereo"), mono, hz48000, hz44100, hz32000, hz22000, hz11000, hz8000,
                              otherFrequency, twentyFourBits, sixteenBits, eightBits, fourBits};

// The offscreen platform warns on every raise of the About box; the walk
// shows it a few hundred times.
QtMessageHandler previousHandler = nullptr;
void quietRaise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("does not support raise()")))
        previousHandler(type, context, message);
}

// The free entry as the user sees its five places ("__100", "44___",
// "44_00"): the frequency it stands for, or nothing when it cannot be read
// (no digit at all, or an empty place between digits).
std::optional<int> enteredFrequency(const QString &places)
{
    qsizetype first = 0;
    qsizetype end = places.size();
    while (first < end && places.at(first) == '_')
        ++first;
    while (end > first && places.at(end - 1) == '_')
        --end;
    const QString digits = places.mid(first, end - first);
    if (digits.isEmpty() || digits.contains('_'))
        return std::nullopt;
    return digits.toInt();
}

} // namespace

QString RandomWalkTest::inconsistency(TForm1 &window)
{
    // Each group has exactly one checked button.
    const QList<QStringList> groups = {{QStringLiteral("stereo"), mono},
                                       {hz48000, hz44100, hz32000, hz22000, hz11000, hz8000, otherFrequency},
                                       {twentyFourBits, sixteenBits, eightBits, fourBits}};
    for (const QStringList &group : groups) {
        int checked = 0;
        for (const QString &name : group)
            checked += namedChild<QRadioButton>(&window, name)->isChecked() ? 1 : 0;
        if (checked != 1)
            return QStringLiteral("a group has %1 checked buttons").arg(checked);
    }

    auto *field = namedChild<MaskedDigitEdit>(&window, frequencyField);
    const bool freeEntry = namedChild<QRadioButton>(&window, otherFrequency)->isChecked();
    if (field->isEnabled() != freeEntry)
        return QStringLiteral("the free entry is %1").arg(field->isEnabled() ? "enabled" : "disabled");

    int spinValues[2] = {};
    const char *spinNames[2] = {"minutes", "seconds"};
    const int spinMaxima[2] = {999, 59};
    for (int i = 0; i < 2; ++i) {
        const QString shown = namedChild<StepSpinBox>(&window, spinNames[i])->text();
        bool number = false;
        spinValues[i] = shown.isEmpty() ? 0 : shown.toInt(&number);
        if ((!shown.isEmpty() && !number) || spinValues[i] < 0 || spinValues[i] > spinMaxima[i])
            return QStringLiteral("%1 shows \"%2\"").arg(spinNames[i], shown);
    }

    const QString result = namedChild<QLineEdit>(&window, resultDisplay)->text();
    const QString unit = namedChild<QLabel>(&window, resultPanel)->text();
    if (result == QLatin1String("000"))
        return unit == QStringLiteral("кБ") ? QString() : QStringLiteral("the unit changed without a result");

    const int channels = namedChild<QRadioButton>(&window, "stereo")->isChecked() ? 2 : 1;
    int frequency = 0;
    const std::pair<QString, int> presets[] = {{hz48000, 48000}, {hz44100, 44100}, {hz32000, 32000},
                                                    {hz22000, 22000}, {hz11000, 11000}, {hz8000, 8000}};
    for (const auto &[name, preset] : presets)
        if (namedChild<QRadioButton>(&window, name)->isChecked())
            frequency = preset;
    if (freeEntry) {
        // An unreadable entry has been put back to "1" at once.
        const auto entered = enteredFrequency(field->text());
        if (!entered)
            return QStringLiteral("the free entry shows \"%1\", which cannot be read").arg(field->text());
        frequency = *entered;
    }
    int bits = 0;
    const std::pair<QString, int> depths[] = {{twentyFourBits, 24}, {sixteenBits, 16}, {eightBits, 8}, {fourBits, 4}};
    for (const auto &[name, depth] : depths)
        if (namedChild<QRadioButton>(&window, name)->isChecked())
            bits = depth;

    const auto expected = exact::exactSize(spinValues[0] * 60 + spinValues[1], frequency, channels, bits);
    const QString expectedText = QString::fromStdString(expected.text);
    const QString expectedUnit = QString::fromStdString(expected.unit);
    if (result != expectedText || unit != expectedUnit)
        return QStringLiteral("shows %1 %2 where %3 %4 is right (field \"%5\")")
            .arg(result, unit, expectedText, expectedUnit, field->text());
    return {};
}

void RandomWalkTest::windowStaysConsistent()
{
    previousHandler = qInstallMessageHandler(quietRaise);
    const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(previousHandler); });
    const quint64 seed = qEnvironmentVariableIsSet("SOUNDSIZE_WALK_SEED")
                             ? qEnvironmentVariable("SOUNDSIZE_WALK_SEED").toULongLong()
                             : 20261214;
    const int steps = 20000;
    std::mt19937_64 random(seed);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<quint64>(count)); };

    TForm1 window;
    TAboutBox aboutBox;
    window.setAboutBox(&aboutBox);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window, windowActiveWithinMs));
    auto *field = namedChild<MaskedDigitEdit>(&window, frequencyField);
    StepSpinBox *spins[2] = {namedChild<StepSpinBox>(&window, "minutes"), namedChild<StepSpinBox>(&window, "seconds")};

    const Qt::Key fieldKeys[] = {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
    for (int step = 0; step < steps; ++step) {
        QString action;
        const int kind = pick(100);
        if (kind < 25) {
            const QString &name = radioNames[pick(13)];
            auto *button = namedChild<QRadioButton>(&window, name);
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
            action = QStringLiteral("click %1").arg(name);
        } else if (kind < 35) {
            StepSpinBox *box = spins[pick(2)];
            const bool up = pick(3) != 0;
            QTest::mouseClick(box, Qt::LeftButton, {}, spinBoxButtonCentre(box, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown));
            action = QStringLiteral("%1 button on %2").arg(up ? "up" : "down", box->objectName());
        } else if (kind < 50) {
            StepSpinBox *box = spins[pick(2)];
            box->setFocus();
            const int which = pick(10);
            const Qt::Key key = which < 6 ? Qt::Key_Up : which < 9 ? Qt::Key_Down : Qt::Key_Delete;
            QTest::keyClick(box, key);
            action = QStringLiteral("key %1 in %2").arg(QKeySequence(key).toString(), box->objectName());
        } else if (kind < 99) {
            field->setFocus();
            const int which = pick(20);
            if (which < 9) {
                const char digit = static_cast<char>('0' + pick(10));
                QTest::keyClick(field, digit);
                action = QStringLiteral("type %1").arg(digit);
            } else if (which < 18) {
                const Qt::Key key = fieldKeys[pick(6)];
                const Qt::KeyboardModifiers modifiers = pick(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
                QTest::keyClick(field, key, modifiers);
                action = QStringLiteral("key %1%2 in the field").arg(modifiers ? "Shift+" : "", QKeySequence(key).toString());
            } else if (which < 19) {
                QTest::keyClick(field, 'x');
                action = QStringLiteral("type a letter");
            } else {
                field->selectAll();
                action = QStringLiteral("select the whole field");
            }
        } else {
            bool opened = false;
            bool closedByReturn = false;
            {
                // The timer goes with this step, should the box not open;
                // a box that Return left open is closed, not waited for.
                QObject step;
                QTimer::singleShot(0, &step, [&] {
                    opened = aboutBox.isVisible();
                    QTest::keyClick(&aboutBox, Qt::Key_Return);
                    closedByReturn = !aboutBox.isVisible();
                    if (!closedByReturn)
                        aboutBox.done(QDialog::Rejected);
                });
                QTest::mouseClick(namedChild<QPushButton>(&window, aboutButton), Qt::LeftButton);
            }
            action = QStringLiteral("open and close the About box");
            if (!opened)
                QFAIL("the About box did not open");
            if (!closedByReturn || aboutBox.isVisible())
                QFAIL("the About box stayed open");
        }

        const QString problem = inconsistency(window);
        if (!problem.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2 (%3): %4").arg(seed).arg(step).arg(action, problem)));
    }
}

QTEST_MAIN(RandomWalkTest)
#include "tst_random_walk.moc"
