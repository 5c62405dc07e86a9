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
#include <QTextDocument>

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
    const QImage withCaption = grabAligned(window);
    const QString caption = button->text();
    button->setText(QString());
    const QImage without = grabAligned(window);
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

    const int drawnRows = differingPixels(withCaption, without).height();
    const int inkRows = differingPixels(unclipped, blank).height();
    if (drawnRows >= inkRows)
        return {};
    return QStringLiteral("%1: %2 of %3 rows drawn").arg(caption).arg(drawnRows).arg(inkRows);
}

// The ink of a control's text, in device pixels: where the control drawn
// in `drawnIn` differs from itself with its text colours made transparent.
QRect textInk(QWidget *control, QWidget *drawnIn)
{
    const QImage shown = grabAligned(drawnIn);
    const bool ownPalette = control->testAttribute(Qt::WA_SetPalette);
    const QPalette palette = control->palette();
    QPalette unseen = palette;
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        unseen.setColor(role, Qt::transparent);
    control->setPalette(unseen);
    const QImage without = grabAligned(drawnIn);
    control->setPalette(ownPalette ? palette : QPalette());
    // The control draws nothing outside itself.
    const qreal scale = shown.devicePixelRatio();
    const QRect area = QRect(control->mapTo(drawnIn, QPoint()) * scale, control->size() * scale) & shown.rect();
    return differingPixels(shown, without, area);
}

// The same kind of control as `control`, with its font, text and alignment,
// and room to spare: four times its size.
std::unique_ptr<QWidget> roomyCopy(const QWidget *control, const QString &text)
{
    std::unique_ptr<QWidget> copy;
    if (qobject_cast<const QRadioButton *>(control)) {
        copy = std::make_unique<QRadioButton>(text);
    } else if (qobject_cast<const QGroupBox *>(control)) {
        copy = std::make_unique<QGroupBox>(text);
    } else if (const auto *label = qobject_cast<const QLabel *>(control)) {
        auto roomyLabel = std::make_unique<QLabel>(text);
        roomyLabel->setAlignment(label->alignment());
        copy = std::move(roomyLabel);
    } else if (const auto *edit = qobject_cast<const QLineEdit *>(control)) {
        auto roomyEdit = std::make_unique<QLineEdit>(text);
        roomyEdit->setAlignment(edit->alignment());
        copy = std::move(roomyEdit);
    } else {
        qFatal("no roomy copy of a %s", control->metaObject()->className());
    }
    copy->setFont(control->font());
    copy->resize(control->size() * 4);
    return copy;
}

// Whether a control draws its text whole where it stands in its window:
// its ink there is as wide and as high as that of the same kind of control
// with room to spare, at the same place in a window of its own. A text cut
// off by its control's room, or scrolled in a line edit too narrow for it,
// has less. At the same place the two start at the same phase of the
// device pixels. On a scaled screen they may still differ by a device
// pixel of antialiased edge, where a control's edge falls between device
// pixels or its text is placed in fractions of one: that much is allowed
// there. Says what was cut off, or nothing.
QString cutText(QWidget *control, const QString &text)
{
    const QRect ink = textInk(control, control->window());
    const int fringe = control->devicePixelRatioF() == 1 ? 0 : 1;
    const QPoint place = control->mapTo(control->window(), QPoint());
    QWidget stage;
    std::unique_ptr<QWidget> roomy = roomyCopy(control, text);
    roomy->setParent(&stage);
    roomy->move(place);
    stage.resize(QSize(place.x(), place.y()) + roomy->size());
    const QRect whole = textInk(roomy.get(), &stage);
    if (ink.width() + fringe >= whole.width() && ink.height() + fringe >= whole.height())
        return {};
    return QStringLiteral("%1 in %2: %3x%4 of %5x%6 device pixels drawn")
        .arg(text, control->objectName())
        .arg(ink.width()).arg(ink.height()).arg(whole.width()).arg(whole.height());
}

// A font of a row of cases: the family at the size, or with no family the
// system's own font, the one the program starts with.
QFont chosenFont(const QString &family, int points)
{
    return family.isEmpty() ? QApplication::font() : QFont(family, points);
}

} // namespace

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
    void addressDrawsAsALabelThatTakesTheFocus();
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
        // Modal, as the program shows it (exec), over the calculator that
        // init() has just shown. A window manager slow to map that window
        // offers it the focus only after the box has been activated (under
        // Wine, WM_TAKE_FOCUS makes the window it names the foreground
        // one); blocked by the box, the calculator passes the focus on to
        // the box, as in use. Not modal, it would take the activation back
        // for good.
        about.setWindowModality(Qt::ApplicationModal);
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
    // Whether the design fits the font at its designed size: the system's
    // font, which the calculator starts with (windowIsFixedAndCentred), and
    // the two 9-point fonts whose captions fit the designed room.
    QTest::addColumn<bool>("designedSize");
    // The system's own font (Tahoma under Wine, at each of Windows' scalings
    // that tests/CMakeLists.txt runs), and the fonts that desktops ship as
    // their default: GNOME's Cantarell, KDE's Noto Sans, and DejaVu Sans,
    // which most others fall back to.
    QTest::newRow("the system's font") << QString() << 0 << true;
    for (const QString family : {"DejaVu Sans", "Noto Sans", "Cantarell"})
        for (int points : {9, 10, 11, 12, 14})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 pt").arg(family).arg(points)))
                << family << points << (points == 9 && family != "Cantarell");
}

void LayoutAndFontsTest::captionsFitDesktopFonts()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(bool, designedSize);
    const QFont desktopFont = chosenFont(family, points);
    QVERIFY2(family.isEmpty() || QFontInfo(desktopFont).family() == family, qPrintable(family + " is not installed"));
    const QFont previousFont = QApplication::font();
    QApplication::setFont(desktopFont);
    auto restoreFont = qScopeGuard([&] { QApplication::setFont(previousFont); });
    form = std::make_unique<TForm1>();
    TAboutBox about;
    const AboutBoxParts aboutParts(&about);

    // Each caption, title and digit is drawn whole where its control shows it.
    for (QRadioButton *button : form->findChildren<QRadioButton *>()) {
        const QString cut = cutText(button, button->text());
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    for (QPushButton *button : {child<QPushButton>(aboutButton), aboutParts.okButton}) {
        const QString cut = cutCaption(button);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    for (QGroupBox *box : form->findChildren<QGroupBox *>()) {
        const QString cut = cutText(box, box->title());
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    for (const QString &name : {minutesCaption, secondsCaption, sizeCaption}) {
        auto *label = child<QLabel>(name);
        const QString cut = cutText(label, label->text());
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    // Every digit of the free entry and the spin boxes shows, at their widest.
    auto *field = child<MaskedDigitEdit>(frequencyField);
    field->setFieldText(QStringLiteral("00000"));
    QString cut = cutText(field, field->text());
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
    for (const char *name : {"minutes", "seconds"}) {
        auto *box = child<StepSpinBox>(name);
        box->setValue(box->maximum());
        auto *edit = box->findChild<QLineEdit *>();
        cut = cutText(edit, edit->text());
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(name, cut)));
    }
    // The unit, right-aligned in its panel, stands clear of the result box
    // by two pixels: its ink as drawn, which sits an indent left of the
    // panel's edge and may reach left of where its advance starts. The ink
    // is where the panel differs from itself without a text, looked for in
    // device pixels, of which a scaled screen has more than one per pixel.
    auto *panel = child<QLabel>(resultPanel);
    auto *resultBox = child<QLineEdit>(resultDisplay);
    const QRect contents = panel->contentsRect();
    resultBox->hide();
    panel->setText(QString());
    const QImage bare = grabAligned(panel);
    const qreal scale = bare.devicePixelRatio();
    const QRect deviceContents(contents.topLeft() * scale, contents.size() * scale);
    for (const QString unitText : {"кБ", "КБ", "МБ"}) {
        panel->setText(unitText);
        const QRect ink = differingPixels(grabAligned(panel), bare, deviceContents);
        QVERIFY2(!ink.isEmpty(), qPrintable(unitText + " drew nothing"));
        const qreal clearance = ink.left() / scale - (resultBox->geometry().right() + 1);
        QVERIFY2(clearance >= 2,
                 qPrintable(QStringLiteral("%1: ink %2 px from the result box").arg(unitText).arg(clearance)));
    }
    resultBox->show();

    // The About box's texts stay whole, inside the panel and off the icon.
    const QRect icon = aboutParts.icon->geometry();
    for (QLabel *label : aboutParts.texts()) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
        QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(label->text()));
        QVERIFY2(!label->geometry().intersects(icon), qPrintable(label->text()));
    }

    // Both windows keep their fixed size without a maximise box, and at the
    // fonts the design fits their designed size.
    for (QWidget *window : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(&about)}) {
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    }
    if (designedSize) {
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
    // Whether the design keeps its size: where the caption's ink fits such
    // a button at the designed size.
    QTest::addColumn<bool>("designedSize");
    // Windows' margins, at the fonts where the design keeps its size; then
    // margins so wide that the caption decides the scale, where its ink sits
    // off the centre of its line.
    QTest::newRow("the system's font") << QString() << 0 << 4 << true;
    QTest::newRow("DejaVu Sans 9 pt") << "DejaVu Sans" << 9 << 4 << true;
    QTest::newRow("Noto Sans 9 pt") << "Noto Sans" << 9 << 4 << true;
    for (const QString family : {"DejaVu Sans", "Noto Sans", "Cantarell"})
        for (int points : {9, 10, 11, 12, 14})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 pt, wide margins").arg(family).arg(points)))
                << family << points << 6 << false;
}

void LayoutAndFontsTest::buttonCaptionsStayWholeInATightStyle()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(int, margin);
    QFETCH(bool, designedSize);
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

    for (QPushButton *button : {child<QPushButton>(aboutButton), AboutBoxParts(&about).okButton}) {
        const QString cut = cutCaption(button);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    // On a scaled screen the ink's device rows may need one more pixel.
    if (designedSize && form->devicePixelRatioF() == 1)
        QCOMPARE(form->size(), QSize(321, 297));
}

void LayoutAndFontsTest::addressDrawsAsALabelThatTakesTheFocus()
{
    // Made hidden with its calculator window, as at start-up, the box holds
    // no text document once the window shows: Qt gives one to a label that
    // can take the focus, and the address takes the focus when the box shows.
    TForm1 calculator;
    auto *box = new TAboutBox(&calculator);
    calculator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calculator, windowActiveWithinMs));
    QVERIFY(box->findChildren<QTextDocument *>().isEmpty());

    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box, windowActiveWithinMs));
    QLabel *address = AboutBoxParts(box).address;
    QCOMPARE(address->focusPolicy(), Qt::TabFocus);
    // Drawn as the same text in a label beside it that could take the focus
    // from the start, and so was drawn from a document of its own all along.
    QLabel reference(address->parentWidget());
    reference.setFocusPolicy(Qt::TabFocus);
    reference.setFont(address->font());
    reference.setPalette(address->palette());
    reference.setAlignment(address->alignment());
    reference.setWordWrap(address->wordWrap());
    reference.setGeometry(address->geometry());
    reference.setText(address->text());
    reference.show();
    QCOMPARE(grabAligned(address), grabAligned(&reference));
}

QTEST_MAIN(LayoutAndFontsTest)
#include "tst_layout_and_fonts.moc"
