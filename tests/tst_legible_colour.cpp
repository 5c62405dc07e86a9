#include "ui/LegibleColour.h"

#include <QtTest>

#include <QColor>

#include <cmath>
#include <initializer_list>

// The contrast of two colours as WCAG works it out, and the choice of a
// colour that reads on a background: the one wanted, a stand-in, or the
// best of them moved just far enough toward white or black.
class LegibleColourTest : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatioMatchesPublishedPairs_data();
    void contrastRatioMatchesPublishedPairs();
    void legibleColourKeepsWhatReads_data();
    void legibleColourKeepsWhatReads();
    void unreadableColoursAreMovedJustEnough_data();
    void unreadableColoursAreMovedJustEnough();
};

void LegibleColourTest::contrastRatioMatchesPublishedPairs_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    // As contrast checkers give it, to two decimals.
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("legible");

    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    QTest::newRow("black on white") << black << white << 21.0 << true;
    QTest::newRow("white on black") << white << black << 21.0 << true;
    QTest::newRow("white on itself") << white << white << 1.0 << false;
    // Zero luminance on zero: the ratio needs its flare term to be 1 here.
    QTest::newRow("black on itself") << black << black << 1.0 << false;
    // The lightest grey that reads on white, and the next one, which does
    // not: each moves across 4.5:1 when the channels are not linearised or
    // the flare term is left out.
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << white << 4.54 << true;
    QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << white << 4.48 << false;
    // Pure colours, where the channels' weights tell; greys weigh the same
    // under any weights that add up to one.
    QTest::newRow("#0000FF on white") << QColor(0, 0, 255) << white << 8.59 << true;
    QTest::newRow("#008000 on white") << QColor(0, 128, 0) << white << 5.14 << true;
    QTest::newRow("#FF0000 on white") << QColor(255, 0, 0) << white << 4.0 << false;
}

void LegibleColourTest::contrastRatioMatchesPublishedPairs()
{
    // Legibility is judged with contrastRatio: it must be WCAG's, not
    // merely agree with itself.
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(double, ratio);
    QFETCH(bool, legible);
    const double measured = contrastRatio(text, background);
    QVERIFY2(std::abs(measured - ratio) <= 0.005, qPrintable(QString::number(measured, 'f', 4)));
    QCOMPARE(contrastRatio(background, text), measured);
    QCOMPARE(measured >= legibleContrast, legible);
}

namespace {

const QColor lightPanel(239, 239, 239);
const QColor darkPanel(49, 54, 59);
const QColor pureBlue(0, 0, 255);
const QColor black(0, 0, 0);
const QColor nearWhite(252, 252, 252);
const QColor paleBlue(100, 180, 255); // reads on the dark panel
const QColor dimBlue(29, 153, 243); // Breeze Dark's link: 4.0:1 on its window
const QColor darkGrey(60, 60, 60); // 1.4:1 there

} // namespace

void LegibleColourTest::legibleColourKeepsWhatReads_data()
{
    QTest::addColumn<QColor>("wanted");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("firstStandIn");
    QTest::addColumn<QColor>("secondStandIn");
    QTest::addColumn<QColor>("chosen");

    QTest::newRow("the wanted colour where it reads") << pureBlue << lightPanel << paleBlue << nearWhite << pureBlue;
    // Pure blue reads at 1.9:1 on the dark panel, black at 1.3:1.
    QTest::newRow("else the first stand-in that reads") << pureBlue << darkPanel << paleBlue << nearWhite << paleBlue;
    QTest::newRow("a stand-in that does not read passed over") << black << darkPanel << dimBlue << nearWhite << nearWhite;
}

void LegibleColourTest::legibleColourKeepsWhatReads()
{
    QFETCH(QColor, wanted);
    QFETCH(QColor, background);
    QFETCH(QColor, firstStandIn);
    QFETCH(QColor, secondStandIn);
    QFETCH(QColor, chosen);
    QCOMPARE(legibleColour(wanted, background, {firstStandIn, secondStandIn}), chosen);
}

void LegibleColourTest::unreadableColoursAreMovedJustEnough_data()
{
    QTest::addColumn<QColor>("wanted");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("standIn");
    // The colour whose hue the result keeps: the one of the best contrast.
    QTest::addColumn<QColor>("moved");

    QTest::newRow("a dim link lightened on a dark scheme") << pureBlue << darkPanel << dimBlue << dimBlue;
    QTest::newRow("the better of wanted and stand-in") << dimBlue << darkPanel << darkGrey << dimBlue;
    QTest::newRow("the stand-in when it reads better") << darkGrey << darkPanel << dimBlue << dimBlue;
    // On a light background the step goes toward black.
    QTest::newRow("a pale link darkened on a light scheme") << QColor(255, 200, 0) << lightPanel << QColor(100, 180, 255)
                                                             << QColor(100, 180, 255);
}

void LegibleColourTest::unreadableColoursAreMovedJustEnough()
{
    // None reads: the best is moved toward white or black, a twentieth of
    // the way at a time, until it does. It keeps its hue, and a step less
    // would not read.
    QFETCH(QColor, wanted);
    QFETCH(QColor, background);
    QFETCH(QColor, standIn);
    QFETCH(QColor, moved);
    const QColor chosen = legibleColour(wanted, background, {standIn});
    QVERIFY2(contrastRatio(chosen, background) >= legibleContrast, qPrintable(chosen.name()));
    QCOMPARE(chosen.hue(), moved.hue());
    const bool lighter = background.lightness() < 128;
    QVERIFY(lighter ? chosen.lightness() > moved.lightness() : chosen.lightness() < moved.lightness());
    const QColor extreme = lighter ? QColor(Qt::white) : QColor(Qt::black);
    // Where the colour stands between the one moved and the extreme: a
    // whole number of twentieths, the least that reads.
    const double share = (chosen.redF() - moved.redF()) / (extreme.redF() - moved.redF());
    const int steps = int(std::lround(share * 20));
    QVERIFY2(std::abs(share * 20 - steps) < 0.05, qPrintable(QString::number(share)));
    const auto mixed = [&](int step) {
        const double part = step / 20.0;
        return QColor::fromRgbF(float(moved.redF() + (extreme.redF() - moved.redF()) * part),
                                float(moved.greenF() + (extreme.greenF() - moved.greenF()) * part),
                                float(moved.blueF() + (extreme.blueF() - moved.blueF()) * part));
    };
    QVERIFY(steps >= 1);
    QVERIFY2(contrastRatio(mixed(steps - 1), background) < legibleContrast, qPrintable(QString::number(steps)));
}

QTEST_APPLESS_MAIN(LegibleColourTest)
#include "tst_legible_colour.moc"
