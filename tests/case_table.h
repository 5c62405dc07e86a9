#pragma once

// Tables of cases kept as data (tests/cases/*.tsv), so that the core's
// tests here and the web page's tests (web/tests/case_table.mjs, which reads
// the same format) check the native core and the WebAssembly one with the
// very same rows.
//
// The format, in UTF-8, every line ending in a newline:
//   - a line that starts with '#' is a comment;
//   - the first other line names the columns, separated by tabs: "name",
//     then the table's own columns, in the order its reader expects;
//   - every further line is one case: its name (unique), then one field per
//     column, separated by tabs.
// A field is taken as it is written, spaces included, except for these
// escapes: \\ a backslash, \t a tab, \n a newline, \xHH the byte of two
// hexadecimal digits (any byte: a NUL, or one that is not UTF-8). Other
// control characters, a carriage return among them, must be escaped too.
// Each column has a kind that its reader gives and checks:
//   integer  -?[0-9]+, an int
//   number   -?[0-9]+(.[0-9]+)?([eE][+-]?[0-9]+)?, the double nearest to it
//   boolean  true or false
//   text     any text, UTF-8 once the escapes are read (QString)
//   bytes    any bytes (QByteArray)
// Anything else (a field too many or too few, a blank line, an unknown
// escape, a number that is not one, no case at all) makes the whole table
// unreadable, with the file and line in the error: no case is ever passed
// over.

#include <QtTest>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QVariant>

#include <charconv>
#include <optional>
#include <system_error>

namespace cases {

enum class Kind { Integer, Number, Boolean, Text, Bytes };

// A column as its reader expects it. The name must outlive the test's data
// table (QTest keeps the pointer): a string literal.
struct Column {
    const char *name;
    Kind kind;
};

struct Row {
    QString name;
    QVariantList values; // one per column, of its kind's type
};

// The cases, or, when error is not empty, what makes the table unreadable.
struct Table {
    QList<Row> rows;
    QString error;
};

namespace detail {

inline int hexadecimalDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The field's bytes with its escapes read; std::nullopt, and the error
// said, for an escape that is not one.
inline std::optional<QByteArray> unescaped(QByteArrayView field, QString &error)
{
    QByteArray bytes;
    for (qsizetype at = 0; at < field.size(); ++at) {
        if (field[at] != '\\') {
            bytes += field[at];
            continue;
        }
        if (at + 1 == field.size()) {
            error = QStringLiteral("a backslash at the end of the field");
            return std::nullopt;
        }
        const char escape = field[at + 1];
        if (escape == '\\' || escape == 't' || escape == 'n') {
            bytes += escape == 't' ? '\t' : escape == 'n' ? '\n' : '\\';
            at += 1;
        } else if (escape == 'x') {
            const int high = at + 2 < field.size() ? hexadecimalDigit(field[at + 2]) : -1;
            const int low = at + 3 < field.size() ? hexadecimalDigit(field[at + 3]) : -1;
            if (high < 0 || low < 0) {
                error = QStringLiteral("\\x needs two hexadecimal digits");
                return std::nullopt;
            }
            bytes += char(high * 16 + low);
            at += 3;
        } else {
            error = QStringLiteral("unknown escape \\%1").arg(QLatin1Char(escape));
            return std::nullopt;
        }
    }
    return bytes;
}

inline std::optional<QVariant> value(const QByteArray &bytes, Kind kind, QString &error)
{
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    const QString written = QString::fromUtf8(bytes);
    switch (kind) {
    case Kind::Integer: {
        int read = 0;
        const auto [end, failure] = std::from_chars(bytes.begin(), bytes.end(), read);
        if (integer.match(written).hasMatch() && failure == std::errc() && end == bytes.end())
            return QVariant(read);
        error = QStringLiteral("\"%1\" is not an int").arg(written);
        return std::nullopt;
    }
    case Kind::Number: {
        double read = 0;
        const auto [end, failure] = std::from_chars(bytes.begin(), bytes.end(), read);
        if (number.match(written).hasMatch() && failure == std::errc() && end == bytes.end())
            return QVariant(read);
        error = QStringLiteral("\"%1\" is not a number that a double holds").arg(written);
        return std::nullopt;
    }
    case Kind::Boolean:
        if (bytes == "true" || bytes == "false")
            return QVariant(bytes == "true");
        error = QStringLiteral("\"%1\" is neither true nor false").arg(written);
        return std::nullopt;
    case Kind::Text: {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (!utf8.hasError())
            return QVariant(text);
        error = QStringLiteral("a text that is not UTF-8");
        return std::nullopt;
    }
    case Kind::Bytes:
        return QVariant(bytes);
    }
    return std::nullopt;
}

} // namespace detail

// The cases that `contents` (a file's bytes) holds under the given columns;
// `fileName` goes into the error.
inline Table parseTable(QByteArrayView contents, const QString &fileName, const QList<Column> &columns)
{
    Table table;
    const auto fail = [&](qsizetype line, const QString &what) {
        table.rows.clear();
        table.error = QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(what);
        return table;
    };
    QByteArrayList header{"name"};
    for (const Column &column : columns)
        header << column.name;

    bool headerSeen = false;
    QSet<QString> names;
    qsizetype lineNumber = 0;
    qsizetype at = 0;
    while (at < contents.size()) {
        ++lineNumber;
        const qsizetype end = contents.indexOf('\n', at);
        if (end < 0)
            return fail(lineNumber, QStringLiteral("the last line has no newline at its end"));
        const QByteArrayView line = contents.sliced(at, end - at);
        at = end + 1;

        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(line);
        if (utf8.hasError())
            return fail(lineNumber, QStringLiteral("the line is not UTF-8; write such bytes as \\xHH"));
        for (const char c : line)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7f')
                return fail(lineNumber, QStringLiteral("a control character (0x%1); write it as \\xHH")
                                            .arg(int(static_cast<unsigned char>(c)), 2, 16, QLatin1Char('0')));
        if (line.startsWith('#'))
            continue;
        if (line.isEmpty())
            return fail(lineNumber, QStringLiteral("a blank line"));

        const QByteArrayList fields = line.toByteArray().split('\t');
        if (!headerSeen) {
            if (fields != header)
                return fail(lineNumber, QStringLiteral("the columns are \"%1\", not \"%2\"")
                                            .arg(QString::fromUtf8(header.join("\", \"")), decoded.split(u'\t').join(u"\", \"")));
            headerSeen = true;
            continue;
        }
        if (fields.size() != header.size())
            return fail(lineNumber, QStringLiteral("%1 fields where the columns are %2").arg(fields.size()).arg(header.size()));

        QString error;
        const std::optional<QByteArray> nameBytes = detail::unescaped(fields[0], error);
        const std::optional<QVariant> name = nameBytes ? detail::value(*nameBytes, Kind::Text, error) : std::nullopt;
        if (!name)
            return fail(lineNumber, QStringLiteral("the name: %1").arg(error));
        Row row{name->toString(), {}};
        if (row.name.isEmpty())
            return fail(lineNumber, QStringLiteral("a case without a name"));
        if (names.contains(row.name))
            return fail(lineNumber, QStringLiteral("a second case named \"%1\"").arg(row.name));
        names.insert(row.name);
        for (qsizetype column = 0; column < columns.size(); ++column) {
            const std::optional<QByteArray> bytes = detail::unescaped(fields[column + 1], error);
            const std::optional<QVariant> value = bytes ? detail::value(*bytes, columns[column].kind, error) : std::nullopt;
            if (!value)
                return fail(lineNumber, QStringLiteral("%1: %2").arg(QString::fromLatin1(columns[column].name), error));
            row.values << *value;
        }
        table.rows << row;
    }
    if (!headerSeen)
        return fail(lineNumber, QStringLiteral("no line names the columns"));
    if (table.rows.isEmpty())
        return fail(lineNumber, QStringLiteral("no cases"));
    return table;
}

inline Table readTable(const QString &path, const QList<Column> &columns)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("%1: %2").arg(path, file.errorString())};
    return parseTable(file.readAll(), path, columns);
}

// Declares the columns in the current test's data table and adds one row
// per case of the file, named as the case is. Returns what makes the file
// unreadable, having added no row then; an empty text when all is well.
[[nodiscard]] inline QString addRows(const QString &path, const QList<Column> &columns)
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
        case Kind::Bytes:
            QTest::addColumn<QByteArray>(column.name);
            break;
        }
    }
    const Table table = readTable(path, columns);
    for (const Row &row : table.rows) {
        QTestData &data = QTest::newRow(row.name.toUtf8().constData());
        for (const QVariant &value : row.values)
            data.append(value.metaType().id(), value.constData());
    }
    return table.error;
}

} // namespace cases
