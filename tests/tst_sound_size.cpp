#include "core/sound_size.h"

#include "exact_size.h"

#include <QtTest>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

using exact::exactSize;

namespace {

// The tables of cases that the web page's tests read too: JSON files
// (tests/cases/*.json), each an object with "about", lines that say what
// the table holds, and "cases", a list of objects, each with a unique
// "name", a value for every column its reader names, and an optional
// "note". Anything else makes the whole file unreadable, so that no case is
// ever passed over unread.
QString casesFile(const char *name)
{
    return QStringLiteral(SOUNDSIZE_CASES_DIR "/") + QString::fromLatin1(name);
}

enum class Kind { Integer, Number, Boolean, Text };

// A column as its reader expects it. The name must outlive the test's data
// table (QTest keeps the pointer): a string literal.
struct Column {
    const char *name;
    Kind kind;
};

struct Case {
    QString name;
    QVariantList values; // one per column, of its kind's type
};

// The file's cases, or, in `error`, what makes it unreadable, starting with
// the file's path.
struct Cases {
    QList<Case> cases;
    QString error;
};

std::optional<QVariant> valueOfKind(const QJsonValue &value, Kind kind)
{
    switch (kind) {
    case Kind::Integer: {
        const double number = value.toDouble(0.5);
        if (!value.isDouble() || number != std::trunc(number) || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return QVariant(int(number));
    }
    case Kind::Number:
        if (!value.isDouble())
            return std::nullopt;
        return QVariant(value.toDouble());
    case Kind::Boolean:
        if (!value.isBool())
            return std::nullopt;
        return QVariant(value.toBool());
    case Kind::Text:
        if (!value.isString())
            return std::nullopt;
        return QVariant(value.toString());
    }
    return std::nullopt;
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Integer:
        return "an int";
    case Kind::Number:
        return "a number";
    case Kind::Boolean:
        return "true or false";
    case Kind::Text:
        return "a string";
    }
    return "";
}

Cases readCases(const QString &path, const QList<Column> &columns)
{
    const auto fail = [&](const QString &why) { return Cases{{}, path + QStringLiteral(": ") + why}; };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parsing);
    if (parsing.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not JSON at byte %1: %2").arg(parsing.offset).arg(parsing.errorString()));
    const QJsonObject table = document.object();
    for (const QString &key : table.keys())
        if (key != u"about" && key != u"cases")
            return fail(QStringLiteral("an unknown key \"%1\"").arg(key));
    if (!table.value(u"cases").isArray() || table.value(u"cases").toArray().isEmpty())
        return fail(QStringLiteral("no cases"));

    Cases read;
    QSet<QString> names;
    const QJsonArray cases = table.value(u"cases").toArray();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QJsonObject object = cases.at(i).toObject();
        const QString name = object.value(u"name").toString();
        const auto failCase = [&](const QString &why) {
            return fail(QStringLiteral("case %1 (\"%2\"): %3").arg(i + 1).arg(name, why));
        };
        if (!cases.at(i).isObject())
            return failCase(QStringLiteral("not an object"));
        if (name.isEmpty())
            return failCase(QStringLiteral("no name"));
        if (names.contains(name))
            return failCase(QStringLiteral("a second case of that name"));
        names.insert(name);
        if (object.contains(u"note") && !object.value(u"note").isString())
            return failCase(QStringLiteral("a note that is not a string"));
        Case row{name, {}};
        QSet<QString> known{QStringLiteral("name"), QStringLiteral("note")};
        for (const Column &column : columns) {
            const QString key = QString::fromLatin1(column.name);
            known.insert(key);
            if (!object.contains(key))
                return failCase(QStringLiteral("no %1").arg(key));
            const std::optional<QVariant> value = valueOfKind(object.value(key), column.kind);
            if (!value)
                return failCase(QStringLiteral("%1 is not %2").arg(key, QLatin1StringView(kindName(column.kind))));
            row.values << *value;
        }
        for (const QString &key : object.keys())
            if (!known.contains(key))
                return failCase(QStringLiteral("an unknown key \"%1\"").arg(key));
        read.cases << row;
    }
    return read;
}

// Declares the columns in the current test's data table and adds one row
// per case of the file, named as the case is. Returns what makes the file
// unreadable, having added no row then; an empty text when all is well.
[[nodiscard]] QString addRows(const QString &path, const QList<Column> &columns)
{
    for (const Column &column : columns) {
        switch (column.kind) {
        case Kind::Integer:
            QTest::addColumn<int>(column.name);
            break;
        case Kind::Number:
            QTest::addColumn<double>(column.name);
            break;
        case Kind::Boolean:
            QTest::addColumn<bool>(column.name);
            break;
        case Kind::Text:
            QTest::addColumn<QString>(column.name);
            break;
        }
    }
    const Cases read = readCases(path, columns);
    for (const Case &row : read.cases) {
        QTestData &data = QTest::newRow(row.name.toUtf8().constData());
        for (const QVariant &value : row.values)
            data.append(value.metaType().id(), value.constData());
    }
    return read.error;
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
    void casesAreReadExactly();
    void malformedCasesFailNamingTheirFile_data();
    void malformedCasesFailNamingTheirFile();
};

void SoundSizeTest::initTestCase()
{
    // The C library's locale, as the program's QApplication sets it: the
    // core must read and write the same whatever its decimal point is.
    std::setlocale(LC_ALL, "");
}

void SoundSizeTest::workedCases_data()
{
    const QString error = addRows(casesFile("worked_cases.json"),
                                  {{"seconds", Kind::Integer},
                                   {"frequency", Kind::Number},
                                   {"channels", Kind::Number},
                                   {"bits", Kind::Number},
                                   {"separator", Kind::Text},
                                   {"text", Kind::Text},
                                   {"unit", Kind::Text}});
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
    const QString error = addRows(casesFile("rounding_edges.json"), {{"size", Kind::Number}, {"text", Kind::Text}});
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
    const QString error = addRows(casesFile("free_entry.json"),
                                  {{"text", Kind::Text},
                                   {"separator", Kind::Text},
                                   {"accepted", Kind::Boolean},
                                   {"value", Kind::Number}});
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void SoundSizeTest::readsFrequency()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    // The rule reads bytes, as the window hands them over.
    const QByteArray textBytes = text.toUtf8();
    const QByteArray separatorBytes = separator.toUtf8();

    const auto read = core::readFrequency(
        std::string_view(textBytes.constData(), static_cast<std::size_t>(textBytes.size())),
        std::string_view(separatorBytes.constData(), static_cast<std::size_t>(separatorBytes.size())));
    QCOMPARE(read.has_value(), accepted);
    // Bit for bit: QCOMPARE on doubles forgives a difference near zero,
    // where a subnormal read as 0 would hide.
    if (accepted)
        QCOMPARE(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(value));
}

namespace {

// A table of cases in a file of its own, with a column of each kind.
const QList<Column> fixtureColumns = {
    {"count", Kind::Integer}, {"size", Kind::Number}, {"shown", Kind::Boolean}, {"caption", Kind::Text}};

QString writeFixture(const QTemporaryDir &folder, const QByteArray &json)
{
    const QString path = folder.filePath(QStringLiteral("fixture.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(json) != json.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

void SoundSizeTest::casesAreReadExactly()
{
    // The values as the tests compare them: doubles to the last bit, texts
    // with their escapes read, a NUL among them.
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Cases read = readCases(
        writeFixture(folder, R"({"about": ["a fixture"], "cases": [
            {"note": "first", "name": "first", "count": -12, "size": 4.9406564584124654e-324, "shown": true,
             "caption": "\u041a\u0431 \t\\ \n\u0000\u066b"},
            {"name": "a name", "count": 2147483647, "size": 1.7976931348623157e308, "shown": false, "caption": ""}
        ]})"),
        fixtureColumns);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.cases.size(), 2);
    QCOMPARE(read.cases[0].name, QString("first"));
    QCOMPARE(read.cases[0].values[0].toInt(), -12);
    QCOMPARE(std::bit_cast<std::uint64_t>(read.cases[0].values[1].toDouble()), std::uint64_t(1));
    QCOMPARE(read.cases[0].values[2].toBool(), true);
    QCOMPARE(read.cases[0].values[3].toString(), QString::fromUtf8("Кб \t\\ \n\0\u066b", 12));
    QCOMPARE(read.cases[1].name, QString("a name"));
    QCOMPARE(read.cases[1].values[0].toInt(), 2147483647);
    QCOMPARE(read.cases[1].values[1].toDouble(), std::numeric_limits<double>::max());
    QCOMPARE(read.cases[1].values[2].toBool(), false);
    QCOMPARE(read.cases[1].values[3].toString(), QString());
}

void SoundSizeTest::malformedCasesFailNamingTheirFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    const auto table = [](const QByteArray &cases) { return R"({"about": [], "cases": [)" + cases + "]}"; };
    const QByteArray good = R"({"name": "good", "count": 1, "size": 1, "shown": true, "caption": "x"})";
    QTest::newRow("not JSON") << QByteArray(R"({"cases": [)") << "not JSON at byte";
    QTest::newRow("a trailing comma") << table(good + ",") << "not JSON at byte";
    QTest::newRow("a list for the table") << QByteArray("[]") << "no cases";
    QTest::newRow("no cases") << table("") << "no cases";
    QTest::newRow("a misspelt key of the table") << QByteArray(R"({"case": [)" + good + "]}") << "an unknown key \"case\"";
    QTest::newRow("a case that is not an object") << table(good + ", 3") << "case 2 (\"\"): not an object";
    QTest::newRow("a case without a name") << table(R"({"count": 1, "size": 1, "shown": true, "caption": "x"})")
                                           << "case 1 (\"\"): no name";
    QTest::newRow("two cases of one name") << table(good + "," + good) << "case 2 (\"good\"): a second case";
    QTest::newRow("a column left out") << table(R"({"name": "short", "count": 1, "size": 1, "shown": true})")
                                       << "case 1 (\"short\"): no caption";
    QTest::newRow("a misspelt column") << table(R"({"name": "typo", "count": 1, "size": 1, "shown": true, "caption": "x", "captoin": "y"})")
                                       << "an unknown key \"captoin\"";
    QTest::newRow("a number written as a string") << table(R"({"name": "quoted", "count": 1, "size": "1", "shown": true, "caption": "x"})")
                                                  << "size is not a number";
    QTest::newRow("a fraction for an int") << table(R"({"name": "fraction", "count": 1.5, "size": 1, "shown": true, "caption": "x"})")
                                           << "count is not an int";
    QTest::newRow("an int too large") << table(R"({"name": "large", "count": 2147483648, "size": 1, "shown": true, "caption": "x"})")
                                      << "count is not an int";
    QTest::newRow("a number too large") << table(R"({"name": "huge", "count": 1, "size": 1e999, "shown": true, "caption": "x"})")
                                        << "not JSON at byte";
    QTest::newRow("a boolean as a string") << table(R"({"name": "quoted", "count": 1, "size": 1, "shown": "true", "caption": "x"})")
                                           << "shown is not true or false";
    QTest::newRow("a number for a text") << table(R"({"name": "bare", "count": 1, "size": 1, "shown": true, "caption": 5})")
                                         << "caption is not a string";
    QTest::newRow("a note that is not a string") << table(R"({"note": 1, "name": "noted", "count": 1, "size": 1, "shown": true, "caption": "x"})")
                                                 << "a note that is not a string";
}

void SoundSizeTest::malformedCasesFailNamingTheirFile()
{
    // Unreadable as a whole: no case of it is read, and the error starts
    // with the file's path.
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = writeFixture(folder, json);
    const Cases read = readCases(path, fixtureColumns);
    QVERIFY(read.cases.isEmpty());
    QVERIFY2(read.error.startsWith(path + QStringLiteral(": ")), qPrintable(read.error));
    QVERIFY2(read.error.contains(message), qPrintable(read.error));
}

QTEST_APPLESS_MAIN(SoundSizeTest)
#include "tst_sound_size.moc"
