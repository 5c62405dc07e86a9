// Cost of building the calculator window before its first paint: loading
// the design and fitting it to the desktop's font, which draws the push
// buttons' captions to find how much room they need. Run offscreen, at a
// scaling too, where more of them are drawn:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_window_construction
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1.25 build/bench/bench_window_construction
#include "ui/Unit1.h"

#include <QtTest>

class WindowConstructionBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void construct();
};

void WindowConstructionBenchmark::construct()
{
    // The first window pays for loading fonts and styles once per run.
    TForm1 warmUp;
    QBENCHMARK {
        TForm1 window;
    }
}

QTEST_MAIN(WindowConstructionBenchmark)
#include "bench_window_construction.moc"
