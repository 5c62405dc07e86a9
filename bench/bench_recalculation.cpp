// Cost of one recalculation as a user causes it: a real key event on the
// seconds box steps it, the window recalculates and writes the result.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/bench_recalculation
#include "ui/StepSpinBox.h"
#include "ui/Unit1.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QLineEdit>

class RecalculationBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void spinStep();
    void spinStepInMicroseconds();

private:
    StepSpinBox *openWindow(TForm1 &window);
};

StepSpinBox *RecalculationBenchmark::openWindow(TForm1 &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window did not show");
    auto *seconds = window.findChild<StepSpinBox *>(QStringLiteral("seconds"));
    seconds->setFocus();
    QTest::keyClick(seconds, Qt::Key_Up);
    return seconds;
}

void RecalculationBenchmark::spinStep()
{
    TForm1 window;
    StepSpinBox *seconds = openWindow(window);

    // Alternate down and up so that every event changes the value.
    bool up = false;
    QBENCHMARK {
        QTest::keyClick(seconds, up ? Qt::Key_Up : Qt::Key_Down);
        up = !up;
    }
}

// The same, timed by hand over a fixed count, printed in microseconds.
void RecalculationBenchmark::spinStepInMicroseconds()
{
    TForm1 window;
    StepSpinBox *seconds = openWindow(window);
    auto *result = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    bool up = false;
    const int events = 20000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < events; ++i) {
        QTest::keyClick(seconds, up ? Qt::Key_Up : Qt::Key_Down);
        up = !up;
    }
    const double microseconds = timer.nsecsElapsed() / 1000.0 / events;
    QVERIFY(!result->text().isEmpty());
    qInfo("one recalculation through a spin step: %.2f microseconds (mean of %d key events)", microseconds, events);
}

QTEST_MAIN(RecalculationBenchmark)
#include "bench_recalculation.moc"
