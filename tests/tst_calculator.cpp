/*
 * Runs the calculator window under QtTest and compares its captions, accessible texts and computed
 * sizes with fixed expectations. A new window is built in init() and dropped in cleanup() around
 * each data row, so no row inherits another's choices; the font and style tests swap it for one
 * built after the application's font or style has changed. Input mostly goes through click(),
 * stepUp() and chooseFreeEntry(), and the outcome is read back with result() and unit(). Expected
 * sizes are seconds × frequency × channels × bits, divided by 8192 for КБ or, above 1024 КБ, by
 * 8388608 for МБ. Application-wide settings are put back by scope guards, because a failed check
 * returns from the test at once.
 */
#include "ui/MaskedDigitEdit.h"
#include "ui/StepSpinBox.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include "widget_helpers.h"

#include <QtTest>

#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <memory>

namespace {

// Draws push buttons as Windows' themes do: the caption's line centred in
// and clipped to what is left inside the frame and content margins, which
// (a one-pixel border and three-pixel margins, four in all) leave a small
// button little more than its ink.
class TightButtonStyle : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of the base style, so the caller must pass an instance that
    // nothing else owns or will delete.
    TightButtonStyle(int margin, QStyle *base) : QProxyStyle(base), margin(margin) {}

    // Replaces just the rectangle of a push button's contents; the other elements keep the base
    // style's geometry. With a margin of 4, a 30×20 button leaves its caption 22×12.
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (element == SE_PushButtonContents)
            return option->rect.adjusted(margin, margin, -margin, -margin);
        return QProxyStyle::subElementRect(element, option, widget);
    }

    // Draws a push button in two steps, bevel and then label, so that the label is certain to get
    // the rectangle from subElementRect(). Left to the base style, the whole button could be drawn
    // with margins of the base's own.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        // The cast gives null when the option is not a button's, and such a call goes to the base
        // style unchanged.
        if (element != CE_PushButton || !button) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // This calls the same override again, but with an element other than CE_PushButton, so it
        // takes the branch above to the base style and does not recurse further.
        drawControl(CE_PushButtonBevel, option, painter, widget);
        // The caption is drawn from a copy, because the caller's option is const and its rectangle
        // must still describe the whole button.
        QStyleOptionButton caption = *button;
        caption.rect = subElementRect(SE_PushButtonContents, option, widget);
        drawControl(CE_PushButtonLabel, &caption, painter, widget);
    }

private:
    // Pixels taken from each side of a button, frame and padding together.
    int margin;
};

// Whether a push button draws its caption whole: in as many rows as the
// font's ink for it, found where the button differs from itself without a
// caption. Says what was cut off, or nothing.
QString cutCaption(QPushButton *button)
{
    // Grabs the button twice, with and without its text, and takes the rows where the two pictures
    // differ as the caption's ink. Bevel, focus frame and background are the same in both and so
    // cancel out.
    const QImage withCaption = button->grab().toImage();
    const QString caption = button->text();
    button->setText(QString());
    const QImage without = button->grab().toImage();
    // The text has to come back before the function returns, since callers go on using the same
    // button.
    button->setText(caption);
    // The starting values stand for no ink found. If no pixel differs on a button 20 rows high,
    // the count below becomes -1 - 20 + 1 = -20, which is less than the ink needed, so a caption
    // that is missing altogether is reported as cut.
    int top = withCaption.height();
    int bottom = -1;
    for (int y = 0; y < withCaption.height(); ++y)
        for (int x = 0; x < withCaption.width(); ++x)
            if (withCaption.pixel(x, y) != without.pixel(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // The font's measure is in logical pixels and the grabbed image in device pixels: ink 9 high
    // needs 18 rows on a screen scaled by two.
    const int inkRows = qRound(button->fontMetrics().tightBoundingRect(caption).height() * withCaption.devicePixelRatio());
    if (bottom - top + 1 >= inkRows)
        return {};
    return QStringLiteral("%1: %2 of %3 rows drawn").arg(caption).arg(bottom - top + 1).arg(inkRows);
}

} // namespace

// Drives a real calculator window with key and mouse events and reads what
// a user sees: the result box, the unit caption and the controls.
class CalculatorTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init() before and cleanup() after each test, and for a test with a _data
    // function around each of its rows. It finds the tests as private slots, so a test declared
    // elsewhere in the class would not run.
    void init();
    void cleanup();

    void opensInDesignedState();
    void isFixedAndCentredWithoutMaximiseBox();
    void captionsFitDesktopFonts_data();
    void captionsFitDesktopFonts();
    void buttonCaptionsStayWholeInATightStyle_data();
    void buttonCaptionsStayWholeInATightStyle();
    void resultIsADisplayOnAnyColourScheme();
    void tabWalksTheGroupsInOrder();
    void controlsHaveAccessibleNames();
    void resultIsReadWithItsUnit_data();
    void resultIsReadWithItsUnit();
    void tabIntoAGroupFocusesOnlyItsCheckedButton_data();
    void tabIntoAGroupFocusesOnlyItsCheckedButton();
    void resultIsAnnouncedOncePerChange();
    void firstChangeReplacesPlaceholder();
    void choices_data();
    void choices();
    void monoHalvesStereo();
    void arrowAndSpaceKeysCheckAndRecalculate();
    void boundaryAndLargestResultThroughFreeEntry();
    void freeEntryKeystrokes_data();
    void freeEntryKeystrokes();
    void freeEntryPaste_data();
    void freeEntryPaste();
    void freeEntryRefusesDigitsOfOtherScripts();
    void greyedFreeEntryKeepsItsDigits();
    void spinBoxesClampAtBothEnds_data();
    void spinBoxesClampAtBothEnds();
    void spinBoxButtonsStep();
    void spinBoxesStepByOneWhateverTheModifier_data();
    void spinBoxesStepByOneWhateverTheModifier();
    void tabIntoTheFreeEntrySelectsNothing();
    void spinBoxesRefuseTypingButAllowDelete();
    void commaLocale();

private:
    template<typename T>
    T *child(const char *name) const
    {
        // The search starts from whatever window the form member holds at the time of the call, so
        // tests that replace the window get the new one's controls. Pointers fetched before such a
        // replacement are dangling.
        return namedChild<T>(form.get(), name);
    }
    // The number alone; the unit stands in a label of its own and is read with unit().
    QString result() const { return child<QLineEdit>("Edit1")->text(); }
    QString unit() const { return child<QLabel>("Panel5")->text(); }
    // Clicks on the button's round indicator, which is always within the part
    // that reacts, however short the caption.
    void click(const char *radioButton)
    {
        auto *button = child<QRadioButton>(radioButton);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
    }
    void stepUp(const char *spinBox, int times);
    void chooseFreeEntry(const QString &digits);

    // The window under test. Assigning a new one destroys the old one with its controls.
    std::unique_ptr<TForm1> form;
};

// Builds and shows the window for one test row. If the check here fails, QtTest does not run the
// test itself.
void CalculatorTest::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    // Until the window is active, QApplication::focusWidget() can be null and the tests that send
    // keys to it would have no target.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

// Destroys the window whether or not the test passed, so the next init() starts from the designed
// state.
void CalculatorTest::cleanup()
{
    form.reset();
}

// Presses Up the given number of times, adding to the value already there: 4 and later 55 make 59
// seconds. It also moves the focus to the box, even for zero times, which matters to a test that
// looks at the focus afterwards.
void CalculatorTest::stepUp(const char *spinBox, int times)
{
    auto *box = child<StepSpinBox>(spinBox);
    box->setFocus();
    for (int i = 0; i < times; ++i)
        QTest::keyClick(box, Qt::Key_Up);
}

// Chooses "Нестанд." and types digits over the whole field from the left.
void CalculatorTest::chooseFreeEntry(const QString &digits)
{
    // The field is disabled until this button is checked, and a disabled field would take neither
    // focus nor keys.
    click("f7");
    auto *field = child<MaskedDigitEdit>("MaskEdit1");
    field->setFocus();
    // Home and then Shift+End select all five places. The first digit typed empties the selection
    // and the others follow it, so "12" leaves the last three places blank and reads as 12 Hz.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(field, digits);
}

// Pins what a new window shows before any input, which the other tests take as their starting
// point: stereo, 44100 Hz from f2, 16 bits from b2, and a duration of zero.
void CalculatorTest::opensInDesignedState()
{
    QCOMPARE(form->windowTitle(), QString("Ovrik Sound file size calculator"));
    QCOMPARE(child<StepSpinBox>("minutes")->text(), QString("0"));
    QCOMPARE(child<StepSpinBox>("seconds")->text(), QString("0"));
    QVERIFY(child<QRadioButton>("stereo")->isChecked());
    QVERIFY(child<QRadioButton>("f2")->isChecked());
    QVERIFY(child<QRadioButton>("b2")->isChecked());
    QVERIFY(!child<MaskedDigitEdit>("MaskEdit1")->isEnabled());
    QCOMPARE(child<MaskedDigitEdit>("MaskEdit1")->text(), QString("44100"));
    // The placeholder differs from a computed zero, which reads "0" with a capital "КБ". Seeing
    // "000" and "кБ" here shows that opening the window did not start a calculation.
    QCOMPARE(result(), QString("000"));
    QCOMPARE(unit(), QString("кБ"));
    QVERIFY(child<QLineEdit>("Edit1")->isReadOnly());

    const QStringList captions = {child<QGroupBox>("GroupBox1")->title(), child<QGroupBox>("RadioGroup1")->title(),
                                  child<QGroupBox>("RadioGroup2")->title(), child<QGroupBox>("RadioGroup3")->title(),
                                  child<QRadioButton>("f7")->text(), child<QLabel>("Label3")->text(),
                                  child<QPushButton>("BitBtn1")->text()};
    // The inner brackets keep the commas of the list from being taken as separate arguments of the
    // macro.
    QCOMPARE(captions, (QStringList{"Продолжительность", "Частота", "Каналы", "Разрядность", "Нестанд.", "Размер:", "?"}));

    // Three independent groups: each panel holds its own buttons.
    QCOMPARE(child<QRadioButton>("RadioButton3")->parentWidget()->objectName(), QString("Panel1"));
    // Radio buttons exclude each other within one parent by default, so a button moved to another
    // panel would uncheck a choice of the wrong group.
    QCOMPARE(child<QRadioButton>("b4")->parentWidget()->objectName(), QString("Panel2"));
    QCOMPARE(child<QRadioButton>("f7")->parentWidget()->objectName(), QString("Panel3"));
}

void CalculatorTest::isFixedAndCentredWithoutMaximiseBox()
{
    QCOMPARE(form->size(), QSize(321, 297));
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Measured against the space left by desktop panels, not against the full screen.
    const QRect screen = form->screen()->availableGeometry();
    // The frame is drawn by the platform after placement; allow its width.
    QVERIFY(qAbs(form->frameGeometry().center().x() - screen.center().x()) <= 4);
    QVERIFY(qAbs(form->frameGeometry().center().y() - screen.center().y()) <= 4);
}

// Gives 15 rows, three families at five sizes each.
void CalculatorTest::captionsFitDesktopFonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    // The fonts that desktops ship as their default: GNOME's Cantarell, KDE's
    // Noto Sans, and DejaVu Sans, which most others fall back to.
    for (const QString family : {"DejaVu Sans", "Noto Sans", "Cantarell"})
        for (int points : {9, 10, 11, 12, 14})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 pt").arg(family).arg(points))) << family << points;
}

// Rebuilds both windows with the row's font as the application font, then measures each caption
// against the rectangle that the current style gives its control.
void CalculatorTest::captionsFitDesktopFonts()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    const QFont desktopFont(family, points);
    // Qt silently substitutes another family for one that is missing. Without this check the row
    // would measure the substitute and could pass without testing the font it names.
    QVERIFY2(QFontInfo(desktopFont).family() == family, qPrintable(family + " is not installed"));
    const QFont previousFont = QApplication::font();
    QApplication::setFont(desktopFont);
    // A failing QVERIFY returns from the function, so the font is put back by a guard and not by a
    // last statement.
    auto restoreFont = qScopeGuard([&] { QApplication::setFont(previousFont); });
    // The window from init() was built with the previous font. This one and the About box are
    // created after setFont(), so that their construction sees the new one.
    form = std::make_unique<TForm1>();
    TAboutBox about;
    const QFontMetrics metrics(desktopFont);

    // Each caption fits where its control draws it, with room for a focus
    // frame around a button's caption and the title's indent on both sides.
    for (QRadioButton *button : form->findChildren<QRadioButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect caption = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        // The two extra pixels leave one on either side of the text for the focus frame.
        QVERIFY2(metrics.horizontalAdvance(button->text()) + 2 <= caption.width(), qPrintable(button->text()));
        // The line may be up to two pixels higher than its rectangle: a 15-pixel line still passes
        // in 13.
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
        // This asks for a right margin at least as wide as the title's left indent. With left 8
        // and right 90 the sum is 98, so a box 99 wide passes with 8 pixels free on the right, and
        // one 98 wide fails.
        QVERIFY2(title.right() + title.left() < box->width(), qPrintable(box->title()));
    }
    for (const char *name : {"Label1", "Label2", "Label3"}) {
        auto *label = child<QLabel>(name);
        // A label that wants more width than it has would cut its text, so the hint is compared
        // with the width given by the design.
        QVERIFY2(label->sizeHint().width() <= label->width(), name);
        QVERIFY2(metrics.height() - 2 <= label->height(), name);
    }
    // Every digit of the free entry and the spin boxes shows.
    auto *field = child<MaskedDigitEdit>("MaskEdit1");
    // initFrom() fills in only what every style option shares. The frame's width has to be set by
    // hand, or the style would work out the text rectangle for a field without a frame.
    QStyleOptionFrame frame;
    frame.initFrom(field);
    frame.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field);
    const QRect fieldText = field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field);
    // Four pixels are kept spare beyond the five digits, and likewise for the spin boxes below.
    QVERIFY(metrics.horizontalAdvance("00000") < fieldText.width() - 4);
    for (const char *name : {"minutes", "seconds"}) {
        auto *box = child<StepSpinBox>(name);
        // The longest value each box can show is its maximum, so the width follows the range if
        // that changes.
        const QString widest = QString::number(box->maximum());
        QVERIFY2(metrics.horizontalAdvance(widest) < box->findChild<QLineEdit *>()->width() - 4, name);
    }
    // The unit, right-aligned in its panel, stands clear of the result box
    // by two pixels: its ink as drawn, which sits an indent left of the
    // panel's edge and may reach left of where its advance starts.
    auto *panel = child<QLabel>("Panel5");
    auto *resultBox = child<QLineEdit>("Edit1");
    const QRect contents = panel->contentsRect();
    // grab() draws a widget's visible children as well. Hiding the result box keeps it out of the
    // picture whose ink is searched below.
    resultBox->hide();
    for (const QString unitText : {"кБ", "КБ", "МБ"}) {
        panel->setText(unitText);
        const QImage drawn = panel->grab().toImage();
        const qreal scale = drawn.devicePixelRatio();
        // Starts one column past the right edge, meaning no ink yet. A unit that draws nothing
        // leaves it there and fails the check after the loops.
        int inkLeft = contents.right() + 1;
        for (int y = contents.top(); y <= contents.bottom(); ++y) {
            // The leftmost pixel of each row serves as that row's background, so a background that
            // changes from row to row is not mistaken for ink. It relies on the text not reaching
            // the first column.
            const QRgb background = drawn.pixel(int(contents.left() * scale), int(y * scale));
            // Only columns left of the best one so far are looked at. Finding ink sets inkLeft to
            // x, which also ends this loop, so after the last row it holds the leftmost ink of all
            // rows.
            for (int x = contents.left(); x < inkLeft; ++x)
                if (drawn.pixel(int(x * scale), int(y * scale)) != background)
                    inkLeft = x;
        }
        QVERIFY2(inkLeft <= contents.right(), qPrintable(unitText + " drew nothing"));
        // The count is of free columns between the box and the ink: a box ending at column 60 and
        // ink starting at 63 leave 63 - 60 - 1 = 2, which just passes. The panel's columns and the
        // box's geometry are taken as one coordinate system.
        QVERIFY2(inkLeft - resultBox->geometry().right() - 1 >= 2,
                 qPrintable(QStringLiteral("%1: ink %2 px from the result box").arg(unitText)
                                .arg(inkLeft - resultBox->geometry().right() - 1)));
    }
    // Shown again because the rest of the test treats the window as complete.
    resultBox->show();

    // The About box's texts stay whole, inside the panel and off the icon.
    const QRect icon = about.findChild<QLabel *>("ProgramIcon")->geometry();
    for (const char *name : {"ProductName", "Version", "Copyright", "Comments"}) {
        auto *label = about.findChild<QLabel *>(name);
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
        QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), name);
        // Both rectangles are relative to the parent, so the comparison needs the labels and the
        // icon to share one.
        QVERIFY2(!label->geometry().intersects(icon), name);
    }

    // Both windows keep their fixed size without a maximise box, and at the
    // fonts the design fits their designed size.
    for (QWidget *window : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(&about)}) {
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    }
    // Larger fonts, and Cantarell even at 9 points, are allowed to make the windows grow, so the
    // exact sizes are checked for the remaining rows only.
    if (points == 9 && family != "Cantarell") {
        QCOMPARE(form->size(), QSize(321, 297));
        QCOMPARE(about.size(), QSize(346, 186));
    }
}

// Gives 17 rows: two with a margin of 4, then 15 with a margin of 6, which takes 12 pixels from a
// button's height and as many from its width.
void CalculatorTest::buttonCaptionsStayWholeInATightStyle_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("margin");
    // Windows' margins, at the fonts where the design keeps its size; then
    // margins so wide that the caption decides the scale, where its ink sits
    // off the centre of its line.
    QTest::newRow("DejaVu Sans 9 pt") << "DejaVu Sans" << 9 << 4;
    QTest::newRow("Noto Sans 9 pt") << "Noto Sans" << 9 << 4;
    for (const QString family : {"DejaVu Sans", "Noto Sans", "Cantarell"})
        for (int points : {9, 10, 11, 12, 14})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 pt, wide margins").arg(family).arg(points)))
                << family << points << 6;
}

void CalculatorTest::buttonCaptionsStayWholeInATightStyle()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(int, margin);
    const QFont desktopFont(family, points);
    QVERIFY2(QFontInfo(desktopFont).family() == family, qPrintable(family + " is not installed"));
    const QFont previousFont = QApplication::font();
    // Only the name is kept, since setStyle() deletes the style it replaces and a pointer to it
    // would dangle. The guard below has Qt create a new instance from this name.
    const QString previousStyle = QApplication::style()->name();
    QApplication::setFont(desktopFont);
    // The tight style wraps a new instance of the current style, as it will own its base and the
    // installed instance is about to go. The application then owns the wrapper.
    QApplication::setStyle(new TightButtonStyle(margin, QStyleFactory::create(previousStyle)));
    // The guard is declared before the About box, so on leaving the test that box is destroyed
    // first and the style is changed afterwards.
    auto restore = qScopeGuard([&] {
        QApplication::setStyle(previousStyle);
        QApplication::setFont(previousFont);
    });
    // Built once font and style are both in place, so that any fitting done on construction works
    // with this row's margins.
    form = std::make_unique<TForm1>();
    TAboutBox about;

    for (QPushButton *button : {child<QPushButton>("BitBtn1"), about.findChild<QPushButton *>("OKButton")}) {
        const QString cut = cutCaption(button);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    // Where the caption's ink fits such a button, the design keeps its size.
    if (points == 9 && margin == 4)
        QCOMPARE(form->size(), QSize(321, 297));
}

// The result box should look like a display and not like a field to type in: its background must
// be the window's button colour and must follow when the scheme changes.
void CalculatorTest::resultIsADisplayOnAnyColourScheme()
{
    const QPalette previous = QApplication::palette();
    auto restore = qScopeGuard([&] { QApplication::setPalette(previous); });
    auto *box = child<QLineEdit>("Edit1");
    QCOMPARE(box->palette().color(QPalette::Base), form->palette().color(QPalette::Button));

    // Switching to a dark scheme while the window is open.
    QPalette dark;
    dark.setColor(QPalette::Button, QColor(49, 54, 59));
    // The field colour differs from the button colour on purpose. A result box that merely took
    // the scheme's own field background would show this one and fail below.
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::Text, QColor(252, 252, 252));
    QApplication::setPalette(dark);
    // The new palette may reach the open window only as events are handled, so the check is
    // repeated until it holds or times out.
    QTRY_COMPARE(box->palette().color(QPalette::Base), QColor(49, 54, 59));
    QCOMPARE(box->palette().color(QPalette::Text), QColor(252, 252, 252));
}

// Each radio group is a single stop, at its checked button. The list therefore has three radio
// buttons in it, not one entry for each choice.
void CalculatorTest::tabWalksTheGroupsInOrder()
{
    click("f7"); // so that the free entry takes part
    child<QRadioButton>("stereo")->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"stereo", "b2", "f7", "MaskEdit1", "minutes", "seconds", "Edit1", "BitBtn1"}));
    // The eighth Tab leaves BitBtn1 and must wrap round to the first stop.
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("stereo"));

    // Two steps back from "stereo" pass over BitBtn1 to the result box, so the order is the same
    // in both directions.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("Edit1"));
}

// Checks the names that assistive technology gets, above all where the visible caption is missing
// or says too little: the spin boxes are named by their labels, and the "?" button has a name in
// words.
void CalculatorTest::controlsHaveAccessibleNames()
{
    const auto name = [this](const char *component) {
        return QAccessible::queryAccessibleInterface(child<QWidget>(component))->text(QAccessible::Name);
    };
    // The window is a window to assistive technology, named by its title:
    // screen readers speak for no control whose window they cannot find.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Ovrik Sound file size calculator"));
    QVERIFY(window->state().active);
    // Two steps up from the button the accessible tree must arrive at the window itself, which is
    // the path a screen reader climbs to find out where a control belongs.
    QCOMPARE(QAccessible::queryAccessibleInterface(child<QWidget>("stereo"))->parent()->parent()->object(),
             form.get());

    QCOMPARE(name("stereo"), QString("Стерео"));
    QCOMPARE(name("RadioButton3"), QString("Моно"));
    QCOMPARE(name("f1"), QString("48000"));
    QCOMPARE(name("f7"), QString("Нестанд."));
    QCOMPARE(name("b4"), QString("4"));
    QCOMPARE(name("minutes"), QString("Мин"));
    QCOMPARE(name("seconds"), QString("Сек"));
    QCOMPARE(name("MaskEdit1"), QString("Нестанд."));
    QCOMPARE(name("Edit1"), QString("Размер:"));
    QCOMPARE(name("BitBtn1"), QString("О программе"));
    // The unit is read with the number, not as a label of its own.
    QCOMPARE(name("Panel5"), QString());
    QCOMPARE(child<QLabel>("Label1")->buddy(), child<QWidget>("minutes"));
    QCOMPARE(child<QLabel>("Label2")->buddy(), child<QWidget>("seconds"));
}

// The frequency column selects the setup: empty leaves the window alone, a name starting with "f"
// clicks that preset, and digits are typed into the free entry. The byte counts cover the Russian
// plural forms, including the teens, which take "байт" where 22 and 122 take "байта".
void CalculatorTest::resultIsReadWithItsUnit_data()
{
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("exactSize");

    QTest::newRow("placeholder") << QString() << 0 << 0 << "000 кБ" << QString();
    // f1 is not the button checked at the start, so clicking it triggers a calculation. With no
    // duration the placeholder gives way to a real zero.
    QTest::newRow("nothing") << "f1" << 0 << 0 << "0 КБ" << "0 байт";
    QTest::newRow("one second of CD audio") << "f2" << 0 << 1 << "172.265625 КБ" << "176,400 байт";
    QTest::newRow("three minutes of CD audio") << "f2" << 3 << 0 << "30.2810668945313 МБ" << "31,752,000 байт";
    // Free-entry rows are mono at 4 bits: two seconds make a byte a hertz.
    QTest::newRow("one byte") << "1" << 0 << 2 << "0.0009765625 КБ" << "1 байт";
    QTest::newRow("three bytes") << "3" << 0 << 2 << "0.0029296875 КБ" << "3 байта";
    QTest::newRow("twelve bytes") << "12" << 0 << 2 << "0.01171875 КБ" << "12 байт";
    QTest::newRow("fourteen bytes") << "14" << 0 << 2 << "0.013671875 КБ" << "14 байт";
    QTest::newRow("twenty-one bytes") << "21" << 0 << 2 << "0.0205078125 КБ" << "21 байт";
    QTest::newRow("twenty-two bytes") << "22" << 0 << 2 << "0.021484375 КБ" << "22 байта";
    QTest::newRow("twenty-five bytes") << "25" << 0 << 2 << "0.0244140625 КБ" << "25 байт";
    QTest::newRow("a hundred and eleven bytes") << "111" << 0 << 2 << "0.1083984375 КБ" << "111 байт";
    QTest::newRow("a hundred and twelve bytes") << "112" << 0 << 2 << "0.109375 КБ" << "112 байт";
    QTest::newRow("a hundred and twenty-two bytes") << "122" << 0 << 2 << "0.119140625 КБ" << "122 байта";
    // 202 seconds at 9901 Hz, mono and 4 bits, make 9901 × 101 = 1,000,001 bytes. This covers two
    // group separators and a last digit of 1 together.
    QTest::newRow("a million and one bytes") << "9901" << 3 << 22 << "976.5634765625 КБ" << "1,000,001 байт";
    // Three seconds at 1 Hz with 4 bits are 12 bits, hence 1.5 bytes.
    QTest::newRow("a half byte over") << "1" << 0 << 3 << "0.00146484375 КБ" << "1.5 байта";
    // A fraction takes "байта" even where its whole part is a teen.
    QTest::newRow("twelve and a half bytes") << "25" << 0 << 1 << "0.01220703125 КБ" << "12.5 байта";
    // 59,999 seconds × 99,999 Hz × 2 channels × 24 bits / 8 = 35,999,040,006 bytes, a count that
    // no longer fits in 32 bits.
    QTest::newRow("the largest") << "99999" << 999 << 59 << "34331.3598690033 МБ" << "35,999,040,006 байт";
}

// Sets up the row's choices and then reads the result box through its accessible interface, where
// number and unit come as one text although the screen shows them in two widgets.
void CalculatorTest::resultIsReadWithItsUnit()
{
    QFETCH(QString, frequency);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, reading);
    QFETCH(QString, exactSize);

    if (frequency.startsWith('f')) {
        click(frequency.toLatin1().constData());
    } else if (!frequency.isEmpty()) {
        chooseFreeEntry(frequency);
        // The largest row stays in stereo and takes 24 bits from b1; the other typed rows are
        // switched to mono and 4 bits.
        const bool largest = frequency == "99999";
        click(largest ? "b1" : "RadioButton3");
        if (!largest)
            click("b4");
    }
    // Zero steps send no key, so the first row reaches the checks with its placeholder untouched.
    stepUp("minutes", minutes);
    stepUp("seconds", seconds);

    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(child<QLineEdit>("Edit1"));
    QCOMPARE(box->text(QAccessible::Name), QString("Размер:"));
    QAccessibleTextInterface *text = box->textInterface();
    QVERIFY(text);
    // The text interface and the accessible value must give the same reading, as a screen reader
    // may use either.
    QCOMPARE(text->text(0, text->characterCount()), reading);
    QCOMPARE(box->text(QAccessible::Value), reading);
    QVERIFY(box->state().readOnly);
    QCOMPARE(text->selectionCount(), 0);
    // The exact count of bytes, for the pointer and the screen reader alike.
    QCOMPARE(child<QLineEdit>("Edit1")->toolTip(), exactSize);
    QCOMPARE(box->text(QAccessible::Description), exactSize);
}

// Each row names a starting control, a direction and the checked button that must receive the
// focus. The third one starts at the last stop and wraps round to the first group.
void CalculatorTest::tabIntoAGroupFocusesOnlyItsCheckedButton_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("to");

    QTest::newRow("Tab into the bit depths") << "stereo" << true << "b2";
    QTest::newRow("Tab into the frequencies") << "b2" << true << "f2";
    QTest::newRow("Tab into the channels") << "BitBtn1" << true << "stereo";
    QTest::newRow("Backtab into the frequencies") << "minutes" << false << "f2";
    QTest::newRow("Backtab into the bit depths") << "f2" << false << "b2";
}

namespace {

// Why a test of what a screen reader hears cannot run: Qt tells assistive
// technology nothing while its bridge to one is inactive, as on the
// offscreen platform, and on X11 without the accessibility bus.
constexpr char noAccessibilityLayer[] = "no screen reader could listen here: Qt's accessibility bridge is inactive"
                                        " (CTest runs this on X11 with the accessibility bus)";

// Whether Qt's bridge to assistive technology is active. On X11, told to
// be always on, it connects to the accessibility bus shortly after start-up.
bool accessibilityIsActive()
{
    // Waits up to ten seconds for the connection when the bridge was asked for; otherwise the
    // present state is final and is returned without delay.
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        return QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
    return QAccessible::isActive();
}

// Every widget that takes the focus, as the accessibility layer reports it
// (where the platform has one) and as focus-in events show it.
QList<QObject *> focusedForAccessibility;
// QAccessible takes a plain function as its handler, with no room for a context, so the events are
// gathered in the list at namespace scope. A test has to clear it before use.
void recordAccessibleFocus(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Focus)
        focusedForAccessibility << event->object();
}

// Installed on the application object, this filter sees the events of all objects in the main
// thread.
class FocusRecorder : public QObject
{
public:
    QList<QObject *> focusedIn;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window object behind a top-level widget receives focus events too, and would add
        // entries that are not controls.
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            focusedIn << watched;
        // Returning false lets the event go on, so recording does not disturb the focus change it
        // watches.
        return false;
    }
};

} // namespace

// Presses one key and requires exactly one control to have had the focus. Comparing the final
// focus alone would miss a group that first focuses one button and then passes the focus to the
// checked one, which a screen reader would read out twice.
void CalculatorTest::tabIntoAGroupFocusesOnlyItsCheckedButton()
{
    QFETCH(QString, from);
    QFETCH(bool, forward);
    QFETCH(QString, to);

    child<QWidget>(from.toLatin1().constData())->setFocus(Qt::TabFocusReason);
    const bool listened = accessibilityIsActive();
    // Cleared after the starting control got its focus, so that this first change is not counted.
    focusedForAccessibility.clear();
    FocusRecorder recorder;
    qApp->installEventFilter(&recorder);
    QAccessible::installUpdateHandler(recordAccessibleFocus);
    // The guard is declared after the recorder and so runs before the recorder is destroyed.
    // Taking the handler out keeps later tests from adding to the list.
    auto restore = qScopeGuard([&] {
        QAccessible::installUpdateHandler(nullptr);
        qApp->removeEventFilter(&recorder);
    });
    QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);

    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    const QList<QObject *> landed{QApplication::focusWidget()};
    // This check needs no screen reader bridge, so it is made before the test may be skipped.
    QCOMPARE(recorder.focusedIn, landed);
    // Qt reports focus to assistive technology exactly where focus moves,
    // but only while its bridge to a screen reader is active.
    if (!listened)
        QSKIP(noAccessibilityLayer);
    QCOMPARE(focusedForAccessibility, landed);
}

namespace {

// What the result box tells a screen reader: each reading it announces, as
// the text that replaced the one before. Qt's own line edit also reports
// its bare number, which carries no unit.
struct Announcement
{
    // The whole reading that was replaced, number and unit, which shows that consecutive
    // announcements join up.
    QString removed;
    QString inserted;
    // QCOMPARE compares the lists element by element and needs this operator.
    bool operator==(const Announcement &) const = default;
};
// Filled by the handler below in the order of the events and cleared by the test that uses it.
QList<Announcement> announcedReadings;
void recordAnnouncement(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::TextUpdated || event->object()->objectName() != QLatin1String("Edit1"))
        return;
    const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
    // A full reading such as "172.265625 КБ" has a blank before its unit, while the bare number
    // has none; the blank tells the two kinds of event apart.
    if (update->textInserted().contains(u' '))
        announcedReadings << Announcement{update->textRemoved(), update->textInserted()};
}

} // namespace

QT_BEGIN_NAMESPACE
namespace QTest {
// Lets a failed comparison print the readings, as in "000 кБ -> 172.265625 КБ". QtTest frees the
// returned text, so it has to be allocated as QTest::toString() does.
template<>
char *toString(const Announcement &announcement)
{
    return QTest::toString(announcement.removed + QStringLiteral(" -> ") + announcement.inserted);
}
} // namespace QTest
QT_END_NAMESPACE

void CalculatorTest::resultIsAnnouncedOncePerChange()
{
    if (!accessibilityIsActive())
        QSKIP(noAccessibilityLayer);
    announcedReadings.clear();
    QAccessible::installUpdateHandler(recordAnnouncement);
    auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });

    stepUp("seconds", 1);
    QCOMPARE(announcedReadings, (QList<Announcement>{{"000 кБ", "172.265625 КБ"}}));
    // The free entry starts at 44100 Hz: a recalculation with the same reading.
    click("f7");
    QCOMPARE(result(), QString("172.265625"));
    // The list is not cleared in between: two entries at the end, and no more, prove that the
    // clicks on f7 and f2 announced nothing. 61 seconds at 176,400 bytes each give the 10.26 МБ of
    // the second entry.
    click("f2"); // and back to the preset of the same frequency
    stepUp("minutes", 1);
    QCOMPARE(announcedReadings, (QList<Announcement>{{"000 кБ", "172.265625 КБ"},
                                                     {"172.265625 КБ", "10.2619171142578 МБ"}}));
}

void CalculatorTest::firstChangeReplacesPlaceholder()
{
    // Any change counts, even one that leaves the size at zero: switching to mono with no duration
    // must already show "0" with the computed unit.
    click("RadioButton3");
    QCOMPARE(result(), QString("0"));
    QCOMPARE(unit(), QString("КБ"));
    // A short result keeps the window's font; only long ones shrink to fit.
    QCOMPARE(child<QLineEdit>("Edit1")->font().pointSizeF(), form->font().pointSizeF());
}

// Rows list the buttons to click in order and the duration to step to. For instance 22000 Hz,
// mono, 8 bits for one second is 176,000 bits, and 176,000 / 8192 = 21.484375 КБ.
void CalculatorTest::choices_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unitCaption");

    QTest::newRow("one second, defaults") << QStringList{} << 0 << 1 << "172.265625" << "КБ";
    QTest::newRow("one minute, defaults") << QStringList{} << 1 << 0 << "10.0936889648438" << "МБ";
    // The exact value is 30.28106689453125, one digit more than the 15 shown. The last 5 rounds up
    // to ...313, where rounding ties to even would give ...312.
    QTest::newRow("three minutes, half rounds up") << QStringList{} << 3 << 0 << "30.2810668945313" << "МБ";
    QTest::newRow("22000 mono 8 bits") << QStringList{"f4", "RadioButton3", "b3"} << 0 << 1 << "21.484375" << "КБ";
    QTest::newRow("11000 mono 4 bits") << QStringList{"f5", "RadioButton3", "b4"} << 0 << 1 << "5.37109375" << "КБ";
    QTest::newRow("48000 stereo 24 bits") << QStringList{"f1", "b1"} << 0 << 1 << "281.25" << "КБ";
    // Switches to mono and back, so a channel count left over from the first click would show as
    // 125 and not 250.
    QTest::newRow("32000 back to stereo") << QStringList{"f3", "RadioButton3", "stereo"} << 0 << 2 << "250" << "КБ";
    QTest::newRow("8000 mono 16 bits") << QStringList{"f6", "RadioButton3"} << 2 << 0 << "1.8310546875" << "МБ";
}

// The clicks come before the duration, so the final reading follows from the last step and must
// take in each choice made before it.
void CalculatorTest::choices()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QFETCH(QString, unitCaption);

    for (const QString &button : clicks)
        click(button.toLatin1().constData());
    stepUp("minutes", minutes);
    stepUp("seconds", seconds);
    QCOMPARE(result(), text);
    QCOMPARE(unit(), unitCaption);
}

// Three seconds at 48000 Hz and 16 bits give 562.5 КБ in stereo and 281.25 in mono. Both are in
// the same unit and exact in binary, so comparing the doubles for equality is sound.
void CalculatorTest::monoHalvesStereo()
{
    stepUp("seconds", 3);
    click("f1");
    const double stereo = result().toDouble();
    click("RadioButton3");
    QCOMPARE(result().toDouble(), stereo / 2);
    click("stereo");
    QCOMPARE(result().toDouble(), stereo);
}

// Choices made from the keyboard must recalculate as clicks do. Down moves from f2 to f3, giving
// 32000 × 32 / 8192 = 125, and Space on b4 cuts 16 bits to 4, a quarter of that.
void CalculatorTest::arrowAndSpaceKeysCheckAndRecalculate()
{
    stepUp("seconds", 1);
    auto *f2 = child<QRadioButton>("f2");
    f2->setFocus();
    QTest::keyClick(f2, Qt::Key_Down);
    QVERIFY(child<QRadioButton>("f3")->isChecked());
    QCOMPARE(result(), QString("125"));

    auto *b4 = child<QRadioButton>("b4");
    b4->setFocus();
    QTest::keyClick(b4, Qt::Key_Space);
    QVERIFY(b4->isChecked());
    QCOMPARE(result(), QString("31.25"));
}

void CalculatorTest::boundaryAndLargestResultThroughFreeEntry()
{
    // 4 s × 65536 Hz × 32 bits is 8,388,608 bits, exactly 1024 КБ. The unit changes only above
    // that, so the boundary itself must still read in КБ.
    stepUp("seconds", 4);
    chooseFreeEntry("65536");
    QCOMPARE(result(), QString("1024"));
    QCOMPARE(unit(), QString("КБ"));

    chooseFreeEntry("99999");
    click("b1");
    stepUp("minutes", 999);
    // Adds to the 4 seconds from above to reach 59, the highest value.
    stepUp("seconds", 55);
    QCOMPARE(child<StepSpinBox>("minutes")->text(), QString("999"));
    QCOMPARE(child<StepSpinBox>("seconds")->text(), QString("59"));
    QCOMPARE(result(), QString("34331.3598690033"));
    QCOMPARE(unit(), QString("МБ"));
    // The longest result is shown whole, not scrolled.
    auto *box = child<QLineEdit>("Edit1");
    // The font is shrunk for a long result, so the width is measured with the box's own font and
    // not with the window's.
    QVERIFY(box->fontMetrics().horizontalAdvance(result()) < box->contentsRect().width() - 4);
    // A short result after it has the window's font again.
    chooseFreeEntry("0");
    QCOMPARE(result(), QString("0"));
    QCOMPARE(box->font().pointSizeF(), form->font().pointSizeF());
}

// Each row is a sequence of keys sent to a field that starts as "44100", with the text it must
// leave; "_" marks an empty place. With the settings used, the result is the frequency divided by
// 256, so 94100 gives 367.578125.
void CalculatorTest::freeEntryKeystrokes_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");

    const auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
        QTestEventList events;
        for (const auto &[key, modifiers] : list)
            events.addKeyClick(key, modifiers);
        return events;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // Leaves the field at "____1", as an entry without digits is reset to 1. Rows built on
    // afterErasing() therefore start from that text and not from an empty field.
    const QTestEventList eraseAll = keys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_Delete, none}});
    // The list owns its events, so a joined list takes copies.
    const auto afterErasing = [&](const QTestEventList &more) {
        QTestEventList joined = eraseAll;
        for (const QTestEvent *event : more)
            joined.append(event->clone());
        return joined;
    };

    // One second, stereo, 16 bits: the result is the frequency × 32 bits.
    QTest::newRow("untouched entry reads 44100") << QTestEventList() << "44100" << "172.265625";
    QTest::newRow("typing overwrites at the cursor") << keys({{Qt::Key_Home, none}, {Qt::Key_9, none}}) << "94100" << "367.578125";
    QTest::newRow("backspace empties the place before") << keys({{Qt::Key_End, none}, {Qt::Key_Backspace, none}}) << "4410_" << "17.2265625";
    QTest::newRow("backspace moves back a place each time") << keys({{Qt::Key_End, none}, {Qt::Key_Backspace, none}, {Qt::Key_Backspace, none}}) << "441__" << "1.72265625";
    // Deletes the first place, steps over it and deletes the second. Blanks before the digits are
    // allowed, so 100 is read and there is no reset.
    QTest::newRow("leading empty places are not read") << keys({{Qt::Key_Home, none}, {Qt::Key_Delete, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}}) << "__100" << "0.390625";
    QTest::newRow("delete empties without moving on") << keys({{Qt::Key_End, none}, {Qt::Key_Left, none}, {Qt::Key_Delete, none}, {Qt::Key_Delete, none}}) << "4410_" << "17.2265625";
    QTest::newRow("erasing every digit resets to 1") << eraseAll << "____1" << "0.00390625";
    // Emptying the third place gives "44_00". A gap inside the number cannot be read as one, which
    // is what sets the field back to 1.
    QTest::newRow("a blank between digits resets to 1") << keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}}) << "____1" << "0.00390625";
    // The 4 goes into the first place of "____1", and the blanks between it and the 1 form a gap,
    // so the field is reset once more.
    QTest::newRow("a digit before the reset 1 resets again") << afterErasing(keys({{Qt::Key_Home, none}, {Qt::Key_4, none}})) << "____1" << "0.00390625";
    QTest::newRow("typing over a selection from the left") << afterErasing(keys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_4, none}})) << "4____" << "0.015625";
    QTest::newRow("each digit is read in turn") << afterErasing(keys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_4, none}, {Qt::Key_4, none}})) << "44___" << "0.171875";
    // Zero is a valid entry and is kept as typed; it does not count as an empty field.
    QTest::newRow("zero alone gives nothing") << keys({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_0, none}}) << "0____" << "0";
    // The selection covers the last four places. They are emptied, and 7 goes into the first of
    // them, giving 47 / 256 = 0.18359375.
    QTest::newRow("a selection is emptied, then written at its start") << keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_End, shift}, {Qt::Key_7, none}}) << "47___" << "0.18359375";
    QTest::newRow("delete stays on its place") << keys({{Qt::Key_Home, none}, {Qt::Key_Delete, none}, {Qt::Key_Delete, none}}) << "_4100" << "16.015625";
    QTest::newRow("letters are refused") << keys({{Qt::Key_Home, none}, {Qt::Key_A, none}, {Qt::Key_Space, none}}) << "44100" << "172.265625";
    QTest::newRow("typing past the last place does nothing") << keys({{Qt::Key_End, none}, {Qt::Key_7, none}}) << "44100" << "172.265625";
    // Ctrl+K deletes to the end of the line on X11 only (the calculator_x11 run).
    QTest::newRow("Ctrl+K is refused") << keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_K, Qt::ControlModifier}}) << "44100" << "172.265625";
    QTest::newRow("undo is refused") << keys({{Qt::Key_Home, none}, {Qt::Key_9, none}, {Qt::Key_Z, Qt::ControlModifier}}) << "94100" << "367.578125";
}

// The duration of one second is set first, so that each frequency gives a visible result. The
// event list is then played into the field as if typed.
void CalculatorTest::freeEntryKeystrokes()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, shown);
    QFETCH(QString, text);

    stepUp("seconds", 1);
    click("f7");
    auto *field = child<MaskedDigitEdit>("MaskEdit1");
    QVERIFY(field->isEnabled());
    field->setFocus();
    keys.simulate(field);
    QCOMPARE(field->text(), shown);
    QCOMPARE(result(), text);
    QCOMPARE(unit(), QString("КБ"));
}

// Each row gives the cursor's place, the number of places selected to its right, and the text and
// cursor expected after the paste.
void CalculatorTest::freeEntryPaste_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursor");

    // Pasting into "44100" is typing the clipboard's characters in turn.
    QTest::newRow("digits write over the places from the cursor") << 1 << 0 << "99" << "49900" << 3;
    QTest::newRow("a blank is refused, the digits go on") << 0 << 0 << "7 8" << "78100" << 2;
    QTest::newRow("letters are refused") << 0 << 0 << "1a2" << "12100" << 2;
    QTest::newRow("a letter alone changes nothing") << 2 << 0 << "x" << "44100" << 2;
    // From the fourth place there is room for two characters: 9 and 8 are written, 7 and 6 are
    // dropped, and the cursor stops behind the last place.
    QTest::newRow("digits past the last place are dropped") << 3 << 0 << "9876" << "44198" << 5;
    QTest::newRow("a selection is emptied, then written at its start") << 2 << 3 << "5" << "445__" << 3;
    QTest::newRow("digits of another script are refused") << 0 << 0 << QString::fromUtf8("٤٤") << "44100" << 0;
}

// Runs each row with both paste shortcuts, Ctrl+V and Shift+Insert, which must not differ.
void CalculatorTest::freeEntryPaste()
{
    QFETCH(int, from);
    QFETCH(int, selected);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(int, cursor);

    click("f7");
    auto *field = child<MaskedDigitEdit>("MaskEdit1");
    field->setFocus();
    const QString untouched = field->text();
    for (const QKeySequence &paste : {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}) {
        // Puts back the starting text, so the second shortcut does not work on what the first one
        // left.
        field->setText(untouched);
        QTest::keyClick(field, Qt::Key_Home);
        for (int i = 0; i < from; ++i)
            QTest::keyClick(field, Qt::Key_Right);
        for (int i = 0; i < selected; ++i)
            QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
        QApplication::clipboard()->setText(clipboard);
        // Beyond the text, the cursor must stand where typing would have left it, with no
        // selection remaining.
        QTest::keySequence(field, paste);
        QCOMPARE(field->text(), shown);
        QCOMPARE(field->cursorPosition(), cursor);
        QVERIFY(!field->hasSelectedText());
    }
}

// The character is a digit in Unicode, so a test with QChar::isDigit() alone would accept it. It
// is sent by two routes, as a key press carrying text and as an input method's commit, since a
// widget handles them separately.
void CalculatorTest::freeEntryRefusesDigitsOfOtherScripts()
{
    click("f7");
    auto *field = child<MaskedDigitEdit>("MaskEdit1");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    // Arabic-Indic four, typed on its keyboard and committed by an input method.
    const QString four = QString::fromUtf8("٤");
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, four);
    // sendEvent() delivers at once and does not take the event over, so an event on the stack is
    // fine here.
    QApplication::sendEvent(field, &typed);
    QInputMethodEvent committed;
    committed.setCommitString(four);
    QApplication::sendEvent(field, &committed);
    QCOMPARE(field->text(), QString("44100"));
}

// While a preset is chosen, the free entry is disabled but keeps its text. Going back to f7 must
// calculate with 12345 Hz again without any typing: 12345 / 256 = 48.22265625.
void CalculatorTest::greyedFreeEntryKeepsItsDigits()
{
    stepUp("seconds", 1);
    chooseFreeEntry("12345");
    QCOMPARE(result(), QString("48.22265625"));

    click("f1");
    auto *field = child<MaskedDigitEdit>("MaskEdit1");
    QVERIFY(!field->isEnabled());
    QCOMPARE(field->text(), QString("12345"));
    QCOMPARE(result(), QString("187.5"));

    click("f7");
    QVERIFY(field->isEnabled());
    QCOMPARE(result(), QString("48.22265625"));
}

void CalculatorTest::spinBoxesClampAtBothEnds_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("upSteps");
    QTest::addColumn<int>("downSteps");
    QTest::addColumn<QString>("shown");

    QTest::newRow("seconds stop at 59") << "seconds" << 61 << 0 << "59";
    // Sixty steps stop at 59 and one step down gives 58. A box that wrapped to 0 would show
    // something else, and one that carried would alter the minutes.
    QTest::newRow("seconds do not carry") << "seconds" << 60 << 1 << "58";
    QTest::newRow("minutes stop at 999") << "minutes" << 1001 << 0 << "999";
    QTest::newRow("seconds stop at 0") << "seconds" << 0 << 2 << "0";
    QTest::newRow("minutes stop at 0") << "minutes" << 3 << 5 << "0";
}

void CalculatorTest::spinBoxesClampAtBothEnds()
{
    QFETCH(QString, box);
    QFETCH(int, upSteps);
    QFETCH(int, downSteps);
    QFETCH(QString, shown);

    auto *spinBox = child<StepSpinBox>(box.toLatin1().constData());
    stepUp(box.toLatin1().constData(), upSteps);
    for (int i = 0; i < downSteps; ++i)
        QTest::keyClick(spinBox, Qt::Key_Down);
    QCOMPARE(spinBox->text(), shown);
    // The other box must not have moved, which is what shows that seconds do not run over into
    // minutes.
    QCOMPARE(child<StepSpinBox>(box == "seconds" ? "minutes" : "seconds")->text(), QString("0"));
}

// Clicks the arrows where the style places them, and checks that each click recalculates: two
// seconds give 344.53125, and one step back gives 172.265625.
void CalculatorTest::spinBoxButtonsStep()
{
    auto *seconds = child<StepSpinBox>("seconds");
    const QPoint up = spinBoxButtonCentre(seconds, QStyle::SC_SpinBoxUp);
    const QPoint down = spinBoxButtonCentre(seconds, QStyle::SC_SpinBoxDown);

    QTest::mouseClick(seconds, Qt::LeftButton, {}, up);
    QTest::mouseClick(seconds, Qt::LeftButton, {}, up);
    QCOMPARE(seconds->text(), QString("2"));
    QCOMPARE(result(), QString("344.53125"));
    QTest::mouseClick(seconds, Qt::LeftButton, {}, down);
    QCOMPARE(result(), QString("172.265625"));
}

// By default Qt spin boxes step by ten with Ctrl held and on PageUp and PageDown. The rows pin one
// step for the former and no step at all for the latter.
void CalculatorTest::spinBoxesStepByOneWhateverTheModifier_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("expected");

    // Each from 5 minutes.
    QTest::newRow("Ctrl+Up") << "Up" << Qt::KeyboardModifiers(Qt::ControlModifier) << 6;
    QTest::newRow("Ctrl+Down") << "Down" << Qt::KeyboardModifiers(Qt::ControlModifier) << 4;
    QTest::newRow("Shift+Up") << "Up" << Qt::KeyboardModifiers(Qt::ShiftModifier) << 6;
    QTest::newRow("Ctrl+click on the up arrow") << "click up" << Qt::KeyboardModifiers(Qt::ControlModifier) << 6;
    QTest::newRow("Ctrl+click on the down arrow") << "click down" << Qt::KeyboardModifiers(Qt::ControlModifier) << 4;
    QTest::newRow("wheel up") << "wheel" << Qt::KeyboardModifiers() << 6;
    QTest::newRow("Ctrl+wheel up") << "wheel" << Qt::KeyboardModifiers(Qt::ControlModifier) << 6;
    // Three notches arriving in a single event still count as one step, so 5 becomes 6 and not 8.
    QTest::newRow("a fast wheel turn") << "wheel x3" << Qt::KeyboardModifiers() << 6;
    QTest::newRow("PageUp is refused") << "PageUp" << Qt::KeyboardModifiers() << 5;
    QTest::newRow("PageDown is refused") << "PageDown" << Qt::KeyboardModifiers() << 5;
}

// Turns the row's input word into a click, a wheel event or a key press on the minutes, which
// stand at 5.
void CalculatorTest::spinBoxesStepByOneWhateverTheModifier()
{
    QFETCH(QString, input);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, expected);

    stepUp("minutes", 5);
    auto *minutes = child<StepSpinBox>("minutes");
    if (input.startsWith("click")) {
        const auto button = input.endsWith("up") ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
        QTest::mouseClick(minutes, Qt::LeftButton, modifiers, spinBoxButtonCentre(minutes, button));
    } else if (input.startsWith("wheel")) {
        // One notch is 120; a fast turn delivers several notches in one event.
        const int notches = input.endsWith("x3") ? 3 : 1;
        const QPointF centre = minutes->rect().center();
        // The position is given both within the widget and on the screen. The vertical angle
        // carries the turn, and a positive one means up.
        QWheelEvent wheel(centre, minutes->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(minutes, &wheel);
    } else {
        // Any word not listed falls through to PageDown, so a row with a new key needs its own
        // case here.
        const Qt::Key key = input == "Up" ? Qt::Key_Up : input == "Down" ? Qt::Key_Down
                            : input == "PageUp" ? Qt::Key_PageUp : Qt::Key_PageDown;
        QTest::keyClick(minutes, key, modifiers);
    }
    QCOMPARE(minutes->text(), QString::number(expected));
}

// By default a line edit selects its whole text when Tab enters it, and the first digit typed
// would then empty the field. Without that selection, 9 overwrites one place and "94100" remains.
void CalculatorTest::tabIntoTheFreeEntrySelectsNothing()
{
    stepUp("seconds", 1);
    click("f7");
    auto *field = child<MaskedDigitEdit>("MaskEdit1");
    child<QWidget>("f7")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(!field->hasSelectedText());
    // A field entered for the first time starts at its first place.
    QCOMPARE(field->cursorPosition(), 0);
    QTest::keyClick(field, Qt::Key_9);
    QCOMPARE(field->text(), QString("94100"));
    QCOMPARE(result(), QString("367.578125"));

    // Entered again, the cursor is where it was left.
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(!field->hasSelectedText());
    QCOMPARE(field->cursorPosition(), 2);
    QTest::keyClick(field, Qt::Key_8);
    QCOMPARE(field->text(), QString("94800"));

    // The result box selects nothing either.
    QTest::keyClick(field, Qt::Key_Tab);
    // With the Tab above, this makes three stops: minutes, seconds and then the result box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("Edit1"));
    QVERIFY(!child<QLineEdit>("Edit1")->hasSelectedText());
}

// Typed characters, Backspace and pasted text must leave the spin boxes unchanged, while Delete
// still works. At 8000 Hz, stereo and 16 bits, each second adds 31.25 КБ, so 12 seconds read 375.
void CalculatorTest::spinBoxesRefuseTypingButAllowDelete()
{
    click("f6"); // 8000 Hz keeps every result here in kilobytes
    stepUp("seconds", 12);
    auto *seconds = child<StepSpinBox>("seconds");
    QTest::keyClicks(seconds, "5a ");
    QTest::keyClick(seconds, Qt::Key_Backspace);
    QCOMPARE(seconds->text(), QString("12"));
    QCOMPARE(result(), QString("375"));

    // Digits from the clipboard, by the keys or (on X11) the middle button,
    // into the minutes, where "07" would be a valid number.
    auto *minutes = child<StepSpinBox>("minutes");
    minutes->setFocus();
    QApplication::clipboard()->setText("7");
    // With the cursor behind the "0", a paste that got through would make "07", which Qt's own
    // validation accepts. Only a refusal of the paste itself leaves "0".
    QTest::keyClick(minutes, Qt::Key_End);
    QTest::keyClick(minutes, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(minutes, Qt::Key_Insert, Qt::ShiftModifier);
    // Platforms without a separate selection clipboard have no middle-button paste to try.
    if (QApplication::clipboard()->supportsSelection()) {
        QApplication::clipboard()->setText("7", QClipboard::Selection);
        QTest::mouseClick(minutes->findChild<QLineEdit *>(), Qt::MiddleButton);
    }
    QCOMPARE(minutes->text(), QString("0"));
    seconds->setFocus();

    // Home drops any selection and puts the cursor before the first digit, so Delete removes only
    // the 1 and "12" becomes "2".
    QTest::keyClick(seconds, Qt::Key_Home);
    QTest::keyClick(seconds, Qt::Key_Delete);
    QCOMPARE(seconds->text(), QString("2"));
    QCOMPARE(result(), QString("62.5"));

    // An emptied box counts as 0, and stepping starts again from there.
    QTest::keyClick(seconds, Qt::Key_Delete);
    QCOMPARE(seconds->text(), QString());
    QCOMPARE(result(), QString("0"));
    // The step starts from 0, as the emptied box counts, and gives 1; the earlier 2 must not come
    // back.
    QTest::keyClick(seconds, Qt::Key_Up);
    QCOMPARE(seconds->text(), QString("1"));
    QCOMPARE(result(), QString("31.25"));
}

// Only the decimal sign follows the locale: the digits are those of the same size under any other.
// The test is skipped unless the system's locale writes a comma.
void CalculatorTest::commaLocale()
{
    if (QLocale::system().decimalPoint() != QStringLiteral(","))
        QSKIP("needs a locale with a decimal comma (CTest runs it again under ru_RU.UTF-8)");
    stepUp("seconds", 1);
    QCOMPARE(result(), QString("172,265625"));
}

// Creates the QApplication and runs the private slots. The .moc file has to be included because
// CalculatorTest, with its Q_OBJECT, is defined in a source file and not in a header.
QTEST_MAIN(CalculatorTest)
#include "tst_calculator.moc"
