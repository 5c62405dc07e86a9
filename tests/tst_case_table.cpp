#include "case_table.h"

#include <QtTest>

#include <map>
#include <tuple>

// The reader of the tables of cases, on small tables of its own: every kind
// and escape, and each way a table can be unreadable, which must stop it,
// never drop a line.
class CaseTableTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryKindAndEscape();
    void refusesAMalformedTableWhole_data();
    void refusesAMalformedTableWhole();
    void addsOneTestRowPerCase_data();
    void addsOneTestRowPerCase();
};

namespace {

const QList<cases::Column> fixtureColumns{{"count", cases::Kind::Integer},
                                          {"size", cases::Kind::Number},
                                          {"shown", cases::Kind::Boolean},
                                          {"caption", cases::Kind::Text},
                                          {"raw", cases::Kind::Bytes}};
const QByteArray header = "name\tcount\tsize\tshown\tcaption\traw";
const QByteArray good = "good\t1\t1\ttrue\tx\tx";

// The lines, each ended by a newline.
QByteArray fixture(const QByteArrayList &lines)
{
    return lines.join('\n') + '\n';
}

} // namespace

void CaseTableTest::readsEveryKindAndEscape()
{
    const cases::Table table = cases::parseTable(
        fixture({"# a comment, then the columns", header,
                 "first\t-12\t2.5e-1\ttrue\tКБ \\t\\\\ \\n\t\\xd9\\xab\\x00\\xff", "# between cases",
                 "a\\x20name\t0\t-7\tfalse\t\t",
                 "last\t2147483647\t1.7976931348623157e308\ttrue\t  two blanks, #3\t\\x5c"}),
        "fixture.tsv", fixtureColumns);
    QCOMPARE(table.error, QString());
    QCOMPARE(table.rows.size(), 3);
    const auto values = [](const cases::Row &row) { return row.values; };
    QCOMPARE(table.rows[0].name, QString("first"));
    QCOMPARE(values(table.rows[0]), (QVariantList{-12, 0.25, true, QString("КБ \t\\ \n"),
                                                  QByteArray("\xd9\xab\x00\xff", 4)}));
    QCOMPARE(table.rows[1].name, QString("a name"));
    QCOMPARE(values(table.rows[1]), (QVariantList{0, -7.0, false, QString(""), QByteArray("")}));
    QCOMPARE(table.rows[2].name, QString("last"));
    QCOMPARE(values(table.rows[2]), (QVariantList{2147483647, 1.7976931348623157e308, true, QString("  two blanks, #3"),
                                                  QByteArray("\\")}));
    // Each value of its kind's type, as the test columns that addRows
    // declares take them.
    const QList<QMetaType> types{QMetaType::fromType<int>(), QMetaType::fromType<double>(), QMetaType::fromType<bool>(),
                                 QMetaType::fromType<QString>(), QMetaType::fromType<QByteArray>()};
    for (const cases::Row &row : table.rows)
        for (qsizetype column = 0; column < types.size(); ++column)
            QCOMPARE(row.values[column].metaType(), types[column]);
}

void CaseTableTest::refusesAMalformedTableWhole_data()
{
    QTest::addColumn<QByteArray>("contents");
    // Where the reader stops, and what it says there.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("message");

    const auto row = [](const char *name, const QByteArrayList &lines, int line, const char *message) {
        QTest::newRow(name) << fixture(lines) << QStringLiteral("fixture.tsv:%1: ").arg(line) << QString::fromUtf8(message);
    };
    row("a field too few", {header, good, "short\t1\t1\ttrue\tx"}, 3, "5 fields where the columns are 6");
    row("a field too many", {header, "long\t1\t1\ttrue\tx\tx\tx", good}, 2, "7 fields");
    row("a blank line", {header, good, "", "again\t1\t1\ttrue\tx\tx"}, 3, "a blank line");
    row("a carriage return", {header, good + '\r'}, 2, "control character (0x0d)");
    row("an unknown escape", {header, "bad\t1\t1\ttrue\t\\q\tx"}, 2, "caption: unknown escape \\q");
    row("a short \\x", {header, "bad\t1\t1\ttrue\tx\t\\x4"}, 2, "raw: \\x needs two");
    row("a backslash at the end", {header, "bad\t1\t1\ttrue\tx\tx\\"}, 2, "raw: a backslash at the end");
    row("text that is not UTF-8", {header, "bad\t1\t1\ttrue\t\\xff\tx"}, 2, "caption: a text that is not UTF-8");
    row("a fraction for an int", {header, "bad\t1.0\t1\ttrue\tx\tx"}, 2, "count: \"1.0\" is not an int");
    row("an int too large", {header, "bad\t2147483648\t1\ttrue\tx\tx"}, 2, "count: \"2147483648\"");
    row("a comma in a number", {header, "bad\t1\t1,5\ttrue\tx\tx"}, 2, "size: \"1,5\"");
    row("a number without integer digits", {header, "bad\t1\t.5\ttrue\tx\tx"}, 2, "size: \".5\"");
    row("infinity", {header, "bad\t1\tinf\ttrue\tx\tx"}, 2, "size: \"inf\"");
    row("a number too large", {header, "bad\t1\t1e999\ttrue\tx\tx"}, 2, "size: \"1e999\"");
    row("a boolean of another spelling", {header, "bad\t1\t1\tTrue\tx\tx"}, 2, "shown: \"True\"");
    row("a case without a name", {header, "\t1\t1\ttrue\tx\tx"}, 2, "without a name");
    row("two cases of one name", {header, good, good}, 3, "a second case named \"good\"");
    row("columns out of order", {"name\tsize\tcount\tshown\tcaption\traw", good}, 1, "the columns are");
    row("no columns", {"# only a comment"}, 1, "no line names the columns");
    row("no cases", {header}, 1, "no cases");
    QTest::newRow("no newline at the end") << header + '\n' + good << QString("fixture.tsv:2: ")
                                           << QString("the last line has no newline");
    QTest::newRow("a line that is not UTF-8") << fixture({header, "bad\t1\t1\ttrue\t\xff\tx"}) << QString("fixture.tsv:2: ")
                                              << QString("the line is not UTF-8");
}

void CaseTableTest::refusesAMalformedTableWhole()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, place);
    QFETCH(QString, message);
    const cases::Table table = cases::parseTable(contents, "fixture.tsv", fixtureColumns);
    QVERIFY2(table.error.startsWith(place) && table.error.contains(message), qPrintable(table.error));
    QVERIFY(table.rows.isEmpty());
}

void CaseTableTest::addsOneTestRowPerCase_data()
{
    // A real file, as the core's tests read theirs: every case becomes a
    // row of this function's own table, named as the case.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(fixture({header, "one\t1\t0.5\ttrue\tКБ\t\\x00", "two\t2\t-1e3\tfalse\t\t"}));
    file.close();
    const QString error = cases::addRows(file.fileName(), fixtureColumns);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void CaseTableTest::addsOneTestRowPerCase()
{
    QFETCH(int, count);
    QFETCH(double, size);
    QFETCH(bool, shown);
    QFETCH(QString, caption);
    QFETCH(QByteArray, raw);
    const std::map<QByteArray, std::tuple<int, double, bool, QString, QByteArray>> expected{
        {"one", {1, 0.5, true, QString("КБ"), QByteArray("\0", 1)}},
        {"two", {2, -1000.0, false, QString(), QByteArray()}}};
    const auto found = expected.find(QTest::currentDataTag());
    QVERIFY2(found != expected.end(), QTest::currentDataTag());
    QCOMPARE((std::tuple{count, size, shown, caption, raw}), found->second);
}

QTEST_APPLESS_MAIN(CaseTableTest)
#include "tst_case_table.moc"
