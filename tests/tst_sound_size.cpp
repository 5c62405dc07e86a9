#include "core/sound_size.h"

#include "exact_size.h"

#include <QtTest>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

using exact::exactSize;

class SoundSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void workedCases_data();
    void workedCases();
    void formatsRoundingEdges_data();
    void formatsRoundingEdges();
    void matchesExactReferenceOverWholeRange();
    void readsFrequency_data();
    void readsFrequency();
};

void SoundSizeTest::initTestCase()
{
    // The C library's locale, as the program's QApplication sets it: the
    // core must read and write the same whatever its decimal point is.
    std::setlocale(LC_ALL, "");
}

void SoundSizeTest::workedCases_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("channels");
    QTest::addColumn<double>("bits");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");

    QTest::newRow("no duration") << 0 << 44100.0 << 2.0 << 16.0 << "." << "0" << "КБ";
    QTest::newRow("one second CD") << 1 << 44100.0 << 2.0 << 16.0 << "." << "172.265625" << "КБ";
    QTest::newRow("comma separator") << 1 << 44100.0 << 2.0 << 16.0 << "," << "172,265625" << "КБ";
    QTest::newRow("two-byte separator") << 1 << 44100.0 << 2.0 << 16.0 << "٫" << "172٫265625" << "КБ";
    QTest::newRow("one minute CD") << 60 << 44100.0 << 2.0 << 16.0 << "." << "10.0936889648438" << "МБ";
    QTest::newRow("exact half rounds up") << 180 << 44100.0 << 2.0 << 16.0 << "." << "30.2810668945313" << "МБ";
    QTest::newRow("exactly 1024 KB") << 4 << 65536.0 << 2.0 << 16.0 << "." << "1024" << "КБ";
    QTest::newRow("just over 1024 KB") << 4 << 65537.0 << 2.0 << 16.0 << "." << "1.00001525878906" << "МБ";
    QTest::newRow("smallest") << 1 << 1.0 << 1.0 << 4.0 << "." << "0.00048828125" << "КБ";
    QTest::newRow("largest") << 59999 << 99999.0 << 2.0 << 24.0 << "." << "34331.3598690033" << "МБ";
    QTest::newRow("22000 not 22050") << 1 << 22000.0 << 1.0 << 8.0 << "." << "21.484375" << "КБ";
    QTest::newRow("zero frequency") << 59999 << 0.0 << 2.0 << 24.0 << "." << "0" << "КБ";
}

void SoundSizeTest::workedCases()
{
    QFETCH(int, seconds);
    QFETCH(double, frequency);
    QFETCH(double, channels);
    QFETCH(double, bits);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QFETCH(QString, unit);

    const auto result = core::computeSize(seconds, frequency, channels, bits);
    QCOMPARE(QString::fromUtf8(result.unit.data(), static_cast<qsizetype>(result.unit.size())), unit);
    QCOMPARE(QString::fromStdString(core::formatSize(result.size, separator.toStdString())), text);
}

void SoundSizeTest::formatsRoundingEdges_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("text");

    // Doubles just below 10 and 1 whose 16th digit rounds the nines up.
    QTest::newRow("carry out of the first digit") << 9.999999999999996 << "10";
    QTest::newRow("nines carry into the integer") << 0.9999999999999996 << "1";
    QTest::newRow("16th digit below half") << 1.00000000000000044 << "1";
    QTest::newRow("whole number, no separator") << 34331.0 << "34331";
    QTest::newRow("fifteen integer places") << 123456789012345.0 << "123456789012345";
    QTest::newRow("trailing zeros of integer") << 1.5e17 << "150000000000000000";
    QTest::newRow("small value, plain notation") << 0.0001220703125 << "0.0001220703125";
    QTest::newRow("negative") << -2.5 << "-2.5";
    // The 18-digit form ends in ...500, so the cut rounds up; cutting the
    // exact digits straight to 15 would round down.
    QTest::newRow("double rounding, 18 digits end in 500") << 1.000000000000145 << "1.00000000000015";
    QTest::newRow("double rounding, small value") << 5.000000000000995e-05 << "0.00005000000000001";
    QTest::newRow("tiny") << 1e-5 << "0.00001";
    // 2^-62 and 3 × 2^-63: binary fractions with far more than 18 digits.
    QTest::newRow("2^-62") << std::ldexp(1.0, -62) << "0.000000000000000000216840434497101";
    QTest::newRow("3 × 2^-63") << std::ldexp(3.0, -63) << "0.000000000000000000325260651745651";
    QTest::newRow("huge") << 1e30 << "1000000000000000000000000000000";
}

void SoundSizeTest::formatsRoundingEdges()
{
    QFETCH(double, size);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(core::formatSize(size, ".")), text);
}

void SoundSizeTest::matchesExactReferenceOverWholeRange()
{
    const auto check = [](int seconds, int frequency, int channels, int bits) {
        const auto result = core::computeSize(seconds, frequency, channels, bits);
        const std::string text = core::formatSize(result.size, ".");
        const exact::ExactSize expected = exactSize(seconds, frequency, channels, bits);
        if (text == expected.text && result.unit == expected.unit)
            return true;
        qWarning("%d s, %d Hz, %d channels, %d bits: got %s %s, expected %s %s", seconds, frequency,
                 channels, bits, text.c_str(), std::string(result.unit).c_str(), expected.text.c_str(),
                 expected.unit.c_str());
        return false;
    };

    const int edgeSeconds[] = {0, 1, 2, 3, 4, 7, 59, 60, 61, 180, 3599, 3600, 59940, 59998, 59999};
    const int edgeFrequencies[] = {0,     1,     2,     3,     5,     7,     8000,  11000, 22000,
                                   32000, 44100, 48000, 65535, 65536, 65537, 99998, 99999};
    const int channelCounts[] = {1, 2};
    const int bitDepths[] = {24, 16, 8, 4};

    for (int seconds : edgeSeconds)
        for (int frequency : edgeFrequencies)
            for (int channels : channelCounts)
                for (int bits : bitDepths)
                    QVERIFY(check(seconds, frequency, channels, bits));

    const std::uint64_t seed = 20261214;
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> anySeconds(0, 59999);
    std::uniform_int_distribution<int> anyFrequency(0, 99999);
    for (int i = 0; i < 200000; ++i) {
        const int seconds = anySeconds(random);
        const int frequency = anyFrequency(random);
        for (int channels : channelCounts)
            for (int bits : bitDepths)
                if (!check(seconds, frequency, channels, bits))
                    QFAIL(qPrintable(QStringLiteral("mismatch in the random sample, seed %1").arg(seed)));
    }
}

void SoundSizeTest::readsFrequency_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");

    const QByteArray dot = ".";
    const QByteArray comma = ",";
    // Accepted.
    QTest::newRow("digits") << QByteArray("44100") << dot << true << 44100.0;
    QTest::newRow("leading blanks") << QByteArray("  441") << dot << true << 441.0;
    QTest::newRow("trailing blanks") << QByteArray("441  ") << dot << true << 441.0;
    QTest::newRow("leading zeros") << QByteArray("00100") << dot << true << 100.0;
    QTest::newRow("zero") << QByteArray("0") << dot << true << 0.0;
    QTest::newRow("plus sign") << QByteArray(" +5") << dot << true << 5.0;
    QTest::newRow("minus sign") << QByteArray("-5") << dot << true << -5.0;
    QTest::newRow("fraction with dot") << QByteArray("1.5") << dot << true << 1.5;
    QTest::newRow("fraction with comma") << QByteArray("1,5") << comma << true << 1.5;
    QTest::newRow("exponent") << QByteArray("1e3") << dot << true << 1000.0;
    QTest::newRow("signed exponent") << QByteArray("25E-1 ") << comma << true << 2.5;
    QTest::newRow("all parts") << QByteArray(" -1,25e+2 ") << comma << true << -125.0;
    QTest::newRow("two-byte separator") << QByteArray("1\xd9\xab" "5") << QByteArray("\xd9\xab") << true << 1.5;
    QTest::newRow("underflow is zero") << QByteArray("1e-999") << dot << true << 0.0;
    QTest::newRow("huge zero") << QByteArray("0e999999999999999999999") << dot << true << 0.0;
    QTest::newRow("smallest subnormal") << QByteArray("4.9406564584124654e-324") << dot << true << std::ldexp(1.0, -1074);
    QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << dot << true << 1.7976931348623157e308;

    // Rejected.
    QTest::newRow("empty") << QByteArray("") << dot << false << 0.0;
    QTest::newRow("blanks only") << QByteArray("     ") << dot << false << 0.0;
    QTest::newRow("blank between digits") << QByteArray("4 1") << dot << false << 0.0;
    QTest::newRow("blank between digits, five places") << QByteArray("44 00") << dot << false << 0.0;
    QTest::newRow("comma when dot is the separator") << QByteArray("1,5") << dot << false << 0.0;
    // U+066C shares its first byte with the separator U+066B.
    QTest::newRow("first byte of a two-byte separator") << QByteArray("1\xd9\xac" "5") << QByteArray("\xd9\xab") << false << 0.0;
    QTest::newRow("dot when comma is the separator") << QByteArray("1.5") << comma << false << 0.0;
    QTest::newRow("empty fraction") << QByteArray("1.") << dot << false << 0.0;
    QTest::newRow("no integer digits") << QByteArray(".5") << dot << false << 0.0;
    QTest::newRow("sign alone") << QByteArray("+") << dot << false << 0.0;
    QTest::newRow("two signs") << QByteArray("--1") << dot << false << 0.0;
    QTest::newRow("blank after sign") << QByteArray("- 1") << dot << false << 0.0;
    QTest::newRow("exponent without digits") << QByteArray("1e") << dot << false << 0.0;
    QTest::newRow("exponent sign without digits") << QByteArray("1e+") << dot << false << 0.0;
    QTest::newRow("tab is not a blank") << QByteArray("\t1") << dot << false << 0.0;
    QTest::newRow("newline is not a blank") << QByteArray("1\n") << dot << false << 0.0;
    QTest::newRow("letter left over") << QByteArray("1x") << dot << false << 0.0;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << dot << false << 0.0;
    QTest::newRow("infinity") << QByteArray("inf") << dot << false << 0.0;
    QTest::newRow("nan") << QByteArray("nan") << dot << false << 0.0;
    QTest::newRow("embedded NUL") << QByteArray("1\0" "2", 3) << dot << false << 0.0;
    QTest::newRow("overflow") << QByteArray("1e999") << dot << false << 0.0;
    QTest::newRow("overflow by digits") << QByteArray(400, '9') << dot << false << 0.0;
    QTest::newRow("overflow, huge exponent") << QByteArray("1e99999999999999999999") << dot << false << 0.0;
}

void SoundSizeTest::readsFrequency()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, separator);
    QFETCH(bool, accepted);
    QFETCH(double, value);

    const auto read = core::readFrequency(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                          std::string_view(separator.constData(), static_cast<std::size_t>(separator.size())));
    QCOMPARE(read.has_value(), accepted);
    // Bit for bit: QCOMPARE on doubles forgives a difference near zero,
    // where a subnormal read as 0 would hide.
    if (accepted)
        QCOMPARE(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(value));
}

QTEST_APPLESS_MAIN(SoundSizeTest)
#include "tst_sound_size.moc"
