#include "widget_helpers.h"

#include <QtTest>

#include <QAccessible>
#include <QLineEdit>

#include <optional>

Q_DECLARE_METATYPE(std::optional<int>)

// The result box: a display on any colour scheme, the unit boundary and the
// longest result, the reading with its unit and the exact count of bytes,
// and the decimal separator of the locale.
class ResultDisplayTest : public QObject, private CalculatorFixture
{
    Q_OBJECT

private slots:
    void init() { openCalculator(); }
    void cleanup() { closeCalculator(); }

    void resultIsADisplayOnAnyColourScheme();
    void resultIsReadWithItsUnit_data();
    void resultIsReadWithItsUnit();
    void boundaryAndLargestResultThroughFreeEntry();
    void longResultShowsWholeAtDesktopFonts_data();
    void longResultShowsWholeAtDesktopFonts();
    void commaLocale();
};

void ResultDisplayTest::resultIsADisplayOnAnyColourScheme()
{
    const QPalette previous = QApplication::palette();
    auto restore = qScopeGuard([&] { QApplication::setPalette(previous); });
    auto *box = child<QLineEdit>(resultDisplay);
    QCOMPARE(box->palette().color(QPalette::Base), form->palette().color(QPalette::Button));

    // Switching to a dark scheme while the window is open.
    QPalette dark;
    dark.setColor(QPalette::Button, QColor(49, 54, 59));
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::Text, QColor(252, 252, 252));
    QApplication::setPalette(dark);
    QTRY_COMPARE(box->palette().color(QPalette::Base), QColor(49, 54, 59));
    QCOMPARE(box->palette().color(QPalette::Text), QColor(252, 252, 252));
}

void ResultDisplayTest::resultIsReadWithItsUnit_data()
{
    // The frequency typed into the free entry ("Нестанд."), if any, and
    // then the choices clicked.
    QTest::addColumn<std::optional<int>>("typedHertz");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("exactSize");

    const std::optional<int> noneTyped;
    const auto typed = [](int hertz) { return std::optional<int>(hertz); };

    QTest::newRow("placeholder") << noneTyped << QStringList() << 0 << 0 << "000 кБ" << QString();
    QTest::newRow("nothing") << noneTyped << QStringList{hz48000} << 0 << 0 << "0 КБ" << "0 байт";
    QTest::newRow("one second of CD audio") << noneTyped << QStringList{hz44100} << 0 << 1 << "172.265625 КБ" << "176,400 байт";
    QTest::newRow("three minutes of CD audio") << noneTyped << QStringList{hz44100} << 3 << 0 << "30.2810668945313 МБ" << "31,752,000 байт";
    // Mono at 4 bits: two seconds make a byte a hertz.
    const QStringList byteAHertz{mono, fourBits};
    QTest::newRow("one byte") << typed(1) << byteAHertz << 0 << 2 << "0.0009765625 КБ" << "1 байт";
    QTest::newRow("three bytes") << typed(3) << byteAHertz << 0 << 2 << "0.0029296875 КБ" << "3 байта";
    QTest::newRow("twelve bytes") << typed(12) << byteAHertz << 0 << 2 << "0.01171875 КБ" << "12 байт";
    QTest::newRow("fourteen bytes") << typed(14) << byteAHertz << 0 << 2 << "0.013671875 КБ" << "14 байт";
    QTest::newRow("twenty-one bytes") << typed(21) << byteAHertz << 0 << 2 << "0.0205078125 КБ" << "21 байт";
    QTest::newRow("twenty-two bytes") << typed(22) << byteAHertz << 0 << 2 << "0.021484375 КБ" << "22 байта";
    QTest::newRow("twenty-five bytes") << typed(25) << byteAHertz << 0 << 2 << "0.0244140625 КБ" << "25 байт";
    QTest::newRow("a hundred and eleven bytes") << typed(111) << byteAHertz << 0 << 2 << "0.1083984375 КБ" << "111 байт";
    QTest::newRow("a hundred and twelve bytes") << typed(112) << byteAHertz << 0 << 2 << "0.109375 КБ" << "112 байт";
    QTest::newRow("a hundred and twenty-two bytes") << typed(122) << byteAHertz << 0 << 2 << "0.119140625 КБ" << "122 байта";
    QTest::newRow("a million and one bytes") << typed(9901) << byteAHertz << 3 << 22 << "976.5634765625 КБ" << "1,000,001 байт";
    QTest::newRow("a half byte over") << typed(1) << byteAHertz << 0 << 3 << "0.00146484375 КБ" << "1.5 байта";
    // A fraction takes "байта" even where its whole part is a teen.
    QTest::newRow("twelve and a half bytes") << typed(25) << byteAHertz << 0 << 1 << "0.01220703125 КБ" << "12.5 байта";
    // Stereo, as the window starts, at 24 bits.
    QTest::newRow("the largest") << typed(99999) << QStringList{twentyFourBits} << 999 << 59 << "34331.3598690033 МБ" << "35,999,040,006 байт";
}

void ResultDisplayTest::resultIsReadWithItsUnit()
{
    QFETCH(std::optional<int>, typedHertz);
    QFETCH(QStringList, choices);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, reading);
    QFETCH(QString, exactSize);

    if (typedHertz)
        chooseFreeEntry(QString::number(*typedHertz));
    for (const QString &choice : choices)
        click(choice);
    stepUp("minutes", minutes);
    stepUp("seconds", seconds);

    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(child<QLineEdit>(resultDisplay));
    QCOMPARE(box->text(QAccessible::Name), QString("Размер:"));
    QAccessibleTextInterface *text = box->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), reading);
    QCOMPARE(box->text(QAccessible::Value), reading);
    QVERIFY(box->state().readOnly);
    QCOMPARE(text->selectionCount(), 0);
    // The exact count of bytes, for the pointer and the screen reader alike.
    QCOMPARE(child<QLineEdit>(resultDisplay)->toolTip(), exactSize);
    QCOMPARE(box->text(QAccessible::Description), exactSize);
}

void ResultDisplayTest::boundaryAndLargestResultThroughFreeEntry()
{
    stepUp("seconds", 4);
    chooseFreeEntry("65536");
    QCOMPARE(result(), QString("1024"));
    QCOMPARE(unit(), QString("КБ"));

    chooseFreeEntry("99999");
    click(twentyFourBits);
    stepUp("minutes", 999);
    stepUp("seconds", 55);
    QCOMPARE(child<StepSpinBox>("minutes")->text(), QString("999"));
    QCOMPARE(child<StepSpinBox>("seconds")->text(), QString("59"));
    QCOMPARE(result(), QString("34331.3598690033"));
    QCOMPARE(unit(), QString("МБ"));
    // The longest result is shown whole, not scrolled.
    auto *box = child<QLineEdit>(resultDisplay);
    QVERIFY(box->fontMetrics().horizontalAdvance(result()) < box->contentsRect().width() - 4);
    // A short result after it has the window's font again.
    chooseFreeEntry("0");
    QCOMPARE(result(), QString("0"));
    QCOMPARE(box->font().pointSizeF(), form->font().pointSizeF());
}

void ResultDisplayTest::longResultShowsWholeAtDesktopFonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    // The system's own font, and the fonts desktops ship, at sizes up to
    // where a font shrunk in proportion to the room still comes out too wide,
    // its glyphs' widths rounded to whole pixels (DejaVu Sans at 16 pt).
    QTest::newRow("the system's font") << QString() << 0;
    for (const QString family : {"DejaVu Sans", "Noto Sans", "Cantarell"})
        for (int points : {9, 10, 11, 12, 13, 14, 16, 18})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 pt").arg(family).arg(points))) << family << points;
}

void ResultDisplayTest::longResultShowsWholeAtDesktopFonts()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    const QFont previousFont = QApplication::font();
    auto restoreFont = qScopeGuard([&] { QApplication::setFont(previousFont); });
    if (!family.isEmpty()) {
        const QFont desktopFont(family, points);
        QVERIFY2(QFontInfo(desktopFont).family() == family, qPrintable(family + " is not installed"));
        QApplication::setFont(desktopFont);
    }
    closeCalculator();
    openCalculator();

    // Fifteen digits and the separator, as long as a result gets: a minute
    // of CD audio.
    stepUp("minutes", 1);
    QCOMPARE(result(), QString("10.0936889648438"));
    auto *box = child<QLineEdit>(resultDisplay);
    const QString shown = box->text();

    // Every character is inside the box: the ink drawn there, found where the
    // box differs from itself without a text, is as wide and as high as in a
    // line edit of the same font wide enough for any text, and lies inside
    // the box's frame. A text too wide for the box would be scrolled and cut.
    // Both start their text at the same whole logical pixel, and so at the
    // same phase of the device pixels on a scaled screen.
    const auto drawnInk = [](QLineEdit *edit) {
        const QString text = edit->text();
        const QImage drawn = grabAligned(edit);
        edit->setText(QString());
        const QImage empty = grabAligned(edit);
        edit->setText(text);
        return differingPixels(drawn, empty);
    };
    const QRect ink = drawnInk(box);
    QVERIFY(!ink.isEmpty());
    QLineEdit wide;
    wide.setFont(box->font());
    wide.resize(box->width() + 4 * box->fontMetrics().horizontalAdvance(shown), box->height());
    wide.setText(shown);
    const QRect wholeInk = drawnInk(&wide);

    const qreal scale = box->devicePixelRatio();
    const QRect inside(box->contentsRect().topLeft() * scale, box->contentsRect().size() * scale);
    QVERIFY2(ink.width() >= wholeInk.width() && ink.height() >= wholeInk.height(),
             qPrintable(QStringLiteral("%1 drawn in %2x%3 of its %4x%5 device pixels at %6 pt")
                            .arg(shown).arg(ink.width()).arg(ink.height()).arg(wholeInk.width())
                            .arg(wholeInk.height()).arg(box->font().pointSizeF())));
    QVERIFY2(inside.contains(ink), "the text reaches the box's frame");
}

void ResultDisplayTest::commaLocale()
{
    if (QLocale::system().decimalPoint() != QStringLiteral(","))
        QSKIP("needs a locale with a decimal comma (CTest runs it again under ru_RU.UTF-8)");
    stepUp("seconds", 1);
    QCOMPARE(result(), QString("172,265625"));
}

QTEST_MAIN(ResultDisplayTest)
#include "tst_result_display.moc"
