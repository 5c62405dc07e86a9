#include "core/sound_size.h"

#include "case_table.h"
#include "exact_size.h"

#include <QtTest>

#include <bit>
#include <clocale>
#include <cstdint>
#include <random>
#include <string>

using exact::exactSize;

namespace {

// The tables of cases that the web page's tests read too.
QString casesFile(const char *name)
{
    return QStringLiteral(SOUNDSIZE_CASES_DIR "/") + QString::fromLatin1(name);
}

} // namespace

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
    const QString error = cases::addRows(casesFile("worked_cases.tsv"),
                                         {{"seconds", cases::Kind::Integer},
                                          {"frequency", cases::Kind::Number},
                                          {"channels", cases::Kind::Number},
                                          {"bits", cases::Kind::Number},
                                          {"separator", cases::Kind::Text},
                                          {"text", cases::Kind::Text},
                                          {"unit", cases::Kind::Text}});
    QVERIFY2(error.isEmpty(), qPrintable(error));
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
    const QString error = cases::addRows(casesFile("rounding_edges.tsv"),
                                         {{"size", cases::Kind::Number}, {"text", cases::Kind::Text}});
    QVERIFY2(error.isEmpty(), qPrintable(error));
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
    const QString error = cases::addRows(casesFile("free_entry.tsv"),
                                         {{"text", cases::Kind::Bytes},
                                          {"separator", cases::Kind::Bytes},
                                          {"accepted", cases::Kind::Boolean},
                                          {"value", cases::Kind::Number}});
    QVERIFY2(error.isEmpty(), qPrintable(error));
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
