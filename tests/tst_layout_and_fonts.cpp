#include "widget_helpers.h"

#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

namespace {

// Draws push buttons as Windows' themes do: the caption's line centred in
// and clipped to what is left inside the frame and content margins, which
// (a one-pixel border and three-pixel margins, four in all) leave a small
// button little more than its ink.
class TightButtonStyle : public QProxyStyle
{
public:
    TightButtonStyle(int margin, QStyle *base) : QProxyStyle(base), margin(margin) {}

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (element == SE_PushButtonContents)
            return option->rect.adjusted(margin, margin, -margin, -margin);
        return QProxyStyle::subElementRect(element, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element != CE_PushButton || !button) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        drawControl(CE_PushButtonBevel, option, painter, widget);
        QStyleOptionButton caption = *button;
        caption.rect = subElementRect(SE_PushButtonContents, option, widget);
        drawControl(CE_PushButtonLabel, &caption, painter, widget);
    }

private:
    int margin;
};

// The rows of device pixels in which two images of one size differ.
int differingRows(const QImage &one, const QImage &other)
{
    int top = one.height();
    int bottom = -1;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom - top + 1;
}

// Whether a push button draws its caption whole: in as many rows as the
// font's ink for it drawn unclipped at the same scale, found where the
// window differs from itself without the button's caption. Says what was
// cut off, or nothing. The font's own measure of its ink is in whole
// logical pixels, rounded outwards, and so is a row too many on a scaled
// screen.
QString cutCaption(QPushButton *button)
{
    // The whole window, so that the button lies where it does on the
    // screen: on a scaled one its top may fall between device pixels.
    QWidget *window = button->window();
    const QImage withCaption = window->grab().toImage();
    const QString caption = button->text();
    button->setText(QString());
    const QImage without = window->grab().toImage();
    button->setText(caption);

    const qreal scale = withCaption.devicePixelRatio();
    const QFontMetrics metrics = button->fontMetrics();
    const QSize room(metrics.horizontalAdvance(caption) + 2 * metrics.height(), 3 * metrics.height());
    QImage blank(room * scale, QImage::Format_RGB32);
    blank.setDevicePixelRatio(scale);
    blank.fill(Qt::white);
    QImage unclipped = blank;
    QPainter painter(&unclipped);
    painter.setFont(button->font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(), room), Qt::AlignCenter, caption);
    painter.end();

    const int drawnRows = differingRows(withCaption, without);
    const int inkRows = differingRows(unclipped, blank);
    if (drawnRows >= inkRows)
        return {};
    return QStringLiteral("%1: %2 of %3 rows drawn").arg(caption).arg(drawnRows).arg(inkRows);
}

// A font of a row of cases: the family at the size, or with no family the
// system's own font, the one the program starts with.
QFont chosenFont(const QString &family, int points)
{
    return family.isEmpty() ? QApplication::font() : QFont(family, points);
}

} // namespace

// Drives a real calculator window with key and mouse events and reads what
// a user sees: the result box, the unit caption and the controls.

// How the calculator window is laid out: fixed and centred, and every caption
// whole at the fonts desktops ship and in a style that leaves buttons little room.
class LayoutAndFontsTest : public QObject, private CalculatorFixture
{
    Q_OBJECT

private slots:
    void init() { openCalculator(); }
    void cleanup() { closeCalculator(); }

    void windowIsFixedAndCentred_data();
    void windowIsFixedAndCentred();
    void captionsFitDesktopFonts_data();
    void captionsFitDesktopFonts();
    void buttonCaptionsStayWholeInATightStyle_data();
    void buttonCaptionsStayWholeInATightStyle();
};

void LayoutAndFontsTest::windowIsFixedAndCentred_data()
{
    QTest::addColumn<bool>("aboutBox");
    QTest::addColumn<QSize>("designedSize");
    QTest::addColumn<Qt::WindowType>("type");
    QTest::addColumn<bool>("minimiseBox");

    QTest::newRow("the calculator: a window with a minimise box") << false << QSize(321, 297) << Qt::Window << true;
    QTest::newRow("the About box: a tool window") << true << QSize(346, 186) << Qt::Tool << false;
}

void LayoutAndFontsTest::windowIsFixedAndCentred()
{
    QFETCH(bool, aboutBox);
    QFETCH(QSize, designedSize);
    QFETCH(Qt::WindowType, type);
    QFETCH(bool, minimiseBox);

    TAboutBox about;
    QWidget *window = form.get();
    if (aboutBox) {
        window = &about;
        about.show();
        about.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&about, windowActiveWithinMs));
    }
    QCOMPARE(window->size(), designedSize);
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->windowType(), type);
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(bool(window->windowFlags() & Qt::WindowMinimizeButtonHint), minimiseBox);
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    const QRect screen = window->screen()->availableGeometry();
    // The frame is drawn by the platform after placement; allow its width.
    QVERIFY(qAbs(window->frameGeometry().center().x() - screen.center().x()) <= 4);
    QVERIFY(qAbs(window->frameGeometry().center().y() - screen.center().y()) <= 4);
}

void LayoutAndFontsTest::captionsFitDesktopFonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    // The system's own font (Tahoma under Wine, at each of Windows' scalings
    // that tests/CMakeLists.txt runs), and the fonts that desktops ship as
    // their default: GNOME's Cantarell, KDE's Noto Sans, and DejaVu Sans,
    // which most others fall back to.
    QTest::newRow("the system's font") << QString() << 0;
    for (const QString family : {"DejaVu Sans", "Noto Sans", "Cantarell"})
        for (int points : {9, 10, 11, 12, 14})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 pt").arg(family).arg(points))) << family << points;
}

void LayoutAndFontsTest::captionsFitDesktopFonts()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    const QFont desktopFont = chosenFont(family, points);
    QVERIFY2(family.isEmpty() || QFontInfo(desktopFont).family() == family, qPrintable(family + " is not installed"));
    const QFont previousFont = QApplication::font();
    QApplication::setFont(desktopFont);
    auto restoreFont = qScopeGuard([&] { QApplication::setFont(previousFont); });
    form = std::make_unique<TForm1>();
    TAboutBox about;
    const QFontMetrics metrics(desktopFont);

    // Each caption fits where its control draws it, with room for a focus
    // frame around a button's caption and the title's indent on both sides.
    for (QRadioButton *button : form->findChildren<QRadioButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect caption = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        QVERIFY2(metrics.horizontalAdvance(button->text()) + 2 <= caption.width(), qPrintable(button->text()));
        QVERIFY2(metrics.height() - 2 <= caption.height(), qPrintable(button->text()));
    }
    for (QPushButton *button : {child<QPushButton>("BitBtn1"), about.findChild<QPushButton *>("OKButton")}) {
        const QString cut = cutCaption(button);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    for (QGroupBox *box : form->findChildren<QGroupBox *>()) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        QVERIFY2(title.right() + title.left() < box->width(), qPrintable(box->title()));
    }
    for (const char *name : {"Label1", "Label2", "Label3"}) {
        auto *label = child<QLabel>(name);
        QVERIFY2(label->sizeHint().width() <= label->width(), name);
        QVERIFY2(metrics.height() - 2 <= label->height(), name);
    }
    // Every digit of the free entry and the spin boxes shows.
    auto *field = child<MaskedDigitEdit>("MaskEdit1");
    QStyleOptionFrame frame;
    frame.initFrom(field);
    frame.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field);
    const QRect fieldText = field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field);
    QVERIFY(metrics.horizontalAdvance("00000") < fieldText.width() - 4);
    for (const char *name : {"minutes", "seconds"}) {
        auto *box = child<StepSpinBox>(name);
        const QString widest = QString::number(box->maximum());
        QVERIFY2(metrics.horizontalAdvance(widest) < box->findChild<QLineEdit *>()->width() - 4, name);
    }
    // The unit, right-aligned in its panel, stands clear of the result box
    // by two pixels: its ink as drawn, which sits an indent left of the
    // panel's edge and may reach left of where its advance starts. The ink
    // is where the panel differs from itself without a text, looked for in
    // device pixels, of which a scaled screen has more than one per pixel.
    auto *panel = child<QLabel>("Panel5");
    auto *resultBox = child<QLineEdit>("Edit1");
    const QRect contents = panel->contentsRect();
    resultBox->hide();
    panel->setText(QString());
    const QImage bare = panel->grab().toImage();
    const qreal scale = bare.devicePixelRatio();
    const QRect deviceContents(contents.topLeft() * scale, contents.size() * scale);
    for (const QString unitText : {"кБ", "КБ", "МБ"}) {
        panel->setText(unitText);
        const QImage drawn = panel->grab().toImage();
        int inkLeft = deviceContents.right() + 1;
        for (int y = deviceContents.top(); y <= deviceContents.bottom(); ++y)
            for (int x = deviceContents.left(); x < inkLeft; ++x)
                if (drawn.pixel(x, y) != bare.pixel(x, y))
                    inkLeft = x;
        QVERIFY2(inkLeft <= deviceContents.right(), qPrintable(unitText + " drew nothing"));
        const qreal clearance = inkLeft / scale - (resultBox->geometry().right() + 1);
        QVERIFY2(clearance >= 2,
                 qPrintable(QStringLiteral("%1: ink %2 px from the result box").arg(unitText).arg(clearance)));
    }
    resultBox->show();

    // The About box's texts stay whole, inside the panel and off the icon.
    const QRect icon = about.findChild<QLabel *>("ProgramIcon")->geometry();
    for (const char *name : {"ProductName", "Version", "Copyright", "Comments"}) {
        auto *label = about.findChild<QLabel *>(name);
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
        QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), name);
        QVERIFY2(!label->geometry().intersects(icon), name);
    }

    // Both windows keep their fixed size without a maximise box, and at the
    // fonts the design fits their designed size.
    for (QWidget *window : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(&about)}) {
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    }
    if (points == 9 && family != "Cantarell") {
        QCOMPARE(form->size(), QSize(321, 297));
        QCOMPARE(about.size(), QSize(346, 186));
    }
    // Whatever the font, each window grows as one: its width and height by
    // the same factor, never below 1, to within a pixel of rounding.
    const std::pair<QWidget *, QSize> designs[] = {{form.get(), QSize(321, 297)}, {&about, QSize(346, 186)}};
    for (const auto &[window, designed] : designs) {
        const double factor = double(window->width()) / designed.width();
        QVERIFY2(factor >= 1.0, qPrintable(window->objectName()));
        QVERIFY2(qAbs(window->height() - designed.height() * factor) <= 1.0,
                 qPrintable(QStringLiteral("%1: %2x%3 is not %4x%5 scaled as one")
                                .arg(window->objectName()).arg(window->width()).arg(window->height())
                                .arg(designed.width()).arg(designed.height())));
    }
}

void LayoutAndFontsTest::buttonCaptionsStayWholeInATightStyle_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("margin");
    // Windows' margins, at the fonts where the design keeps its size; then
    // margins so wide that the caption decides the scale, where its ink sits
    // off the centre of its line.
    QTest::newRow("the system's font") << QString() << 0 << 4;
    QTest::newRow("DejaVu Sans 9 pt") << "DejaVu Sans" << 9 << 4;
    QTest::newRow("Noto Sans 9 pt") << "Noto Sans" << 9 << 4;
    for (const QString family : {"DejaVu Sans", "Noto Sans", "Cantarell"})
        for (int points : {9, 10, 11, 12, 14})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 pt, wide margins").arg(family).arg(points)))
                << family << points << 6;
}

void LayoutAndFontsTest::buttonCaptionsStayWholeInATightStyle()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(int, margin);
    const QFont desktopFont = chosenFont(family, points);
    QVERIFY2(family.isEmpty() || QFontInfo(desktopFont).family() == family, qPrintable(family + " is not installed"));
    const QFont previousFont = QApplication::font();
    const QString previousStyle = QApplication::style()->name();
    QApplication::setFont(desktopFont);
    QApplication::setStyle(new TightButtonStyle(margin, QStyleFactory::create(previousStyle)));
    auto restore = qScopeGuard([&] {
        QApplication::setStyle(previousStyle);
        QApplication::setFont(previousFont);
    });
    form = std::make_unique<TForm1>();
    TAboutBox about;

    for (QPushButton *button : {child<QPushButton>("BitBtn1"), about.findChild<QPushButton *>("OKButton")}) {
        const QString cut = cutCaption(button);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    // Where the caption's ink fits such a button, the design keeps its size;
    // on a scaled screen the ink's device rows may need one more pixel.
    if (points == 9 && margin == 4 && form->devicePixelRatioF() == 1)
        QCOMPARE(form->size(), QSize(321, 297));
}

QTEST_MAIN(LayoutAndFontsTest)
#include "tst_layout_and_fonts.moc"
