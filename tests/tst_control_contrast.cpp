#include "ui/FusionContrastStyle.h"
#include "ui/LegibleColour.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include "widget_helpers.h"

#include <QtTest>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPalette>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <memory>

// Whether each control's boundary, and each mark of the keyboard focus,
// stands out by 3:1 from the colours beside it, as drawn under the palettes
// of the desktops' usual looks: the windows are drawn and their pixels
// measured, not the colours the style means to use.

namespace {

// The looks, each a palette as Qt reports it under that desktop's settings
// (QApplication::palette() under Qt 6.4's xcb platform), its colours in the
// order of QPalette's roles without NoRole: WindowText, Button, Light,
// Midlight, Dark, Mid, Text, BrightText, ButtonText, Base, Window, Shadow,
// Highlight, HighlightedText, Link, LinkVisited, AlternateBase, ToolTipBase,
// ToolTipText, PlaceholderText; active (and inactive) first, then disabled.
// Fusion's own light palette is taken from Qt itself, and so is the palette
// the test started with: run on a desktop under its theme (on X11, with
// QT_QPA_PLATFORMTHEME and the theme's settings), that one measures the
// theme's real palette; offscreen it is Fusion's light one again.
struct Look {
    const char *name;
    const char *active;
    const char *disabled;
};
const Look desktopLooks[] = {
    // qt6ct's "darker" colour scheme (/usr/share/qt6ct/colors/darker.conf
    // in Debian's qt6ct 0.7), its lines as they stand there.
    {"qt6ct darker",
     "#ffffffff, #ff424245, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ffffffff, #ffffffff, #ffffffff, #ff3d3d3d, "
     "#ff222020, #ffe7e4e0, #ff12608a, #fff9f9f9, #ff0986d3, #ffa70b06, #ff5c5b5a, #ff3f3f36, #ffffffff, #80ffffff",
     "#ff808080, #ff424245, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ff808080, #ffffffff, #ff808080, #ff3d3d3d, "
     "#ff222020, #ffe7e4e0, #ff12608a, #ff808080, #ff0986d3, #ffa70b06, #ff5c5b5a, #ff3f3f36, #ffffffff, #80ffffff"},
    // Breeze Dark: Debian's kde-style-breeze 5.27
    // (/usr/share/color-schemes/BreezeDark.colors) as the kdeglobals that
    // Qt's own KDE theme reads (XDG_CURRENT_DESKTOP=KDE).
    {"Breeze Dark",
     "#fffcfcfc, #ff31363b, #ff181b1d, #ff25292c, #ff626c76, #ff41484e, #fffcfcfc, #ffffffff, #fffcfcfc, #ff1b1e20, "
     "#ff2a2e32, #ff767676, #ff3daee9, #fffcfcfc, #ff1d99f3, #ff9b59b6, #ff232629, #ff31363b, #fffcfcfc, #80000000",
     "#ff626c76, #ff31363b, #ff181b1d, #ff25292c, #ff626c76, #ff41484e, #ff626c76, #ffffffff, #ff626c76, #ff31363b, "
     "#ff31363b, #ffb1b1b1, #ff41484e, #ff25292c, #ff1d99f3, #ff9b59b6, #ff232629, #ff31363b, #fffcfcfc, #80000000"},
    // Adwaita dark as Debian's qt6-gtk-platformtheme 6.4 gives it
    // (QT_QPA_PLATFORMTHEME=gtk3, GTK_THEME=Adwaita:dark, GTK 3.24): the
    // colours of Qt's own dark palette for Fusion (grey 50 behind grey 240,
    // fields of grey 50 darkened by 140 %, Fusion's blue), which Qt 6.8
    // gives where a desktop's colour scheme is dark and it has no palette
    // of its own.
    {"Adwaita dark",
     "#fff0f0f0, #ff323232, #ff4b4b4b, #ff2a2a2a, #ff212121, #ff262626, #fff0f0f0, #ff4b4b4b, #fff0f0f0, #ff242424, "
     "#ff323232, #ff191919, #ff308cc6, #fff0f0f0, #ff308cc6, #ffff00ff, #ff2b2b2b, #ffffffdc, #ff000000, #80f0f0f0",
     "#ff828282, #ff323232, #ff4b4b4b, #ff2a2a2a, #ffbebebe, #ff262626, #ff828282, #ff4b4b4b, #ff828282, #ff323232, "
     "#ff323232, #ff252525, #ff919191, #fff0f0f0, #ff308cc6, #ffff00ff, #ff2b2b2b, #ffffffdc, #ff000000, #80f0f0f0"},
};

const QString fusionLight = QStringLiteral("Fusion light");
const QString startingPalette = QStringLiteral("desktop's own");

QPalette paletteOf(const Look &look)
{
    const QStringList active = QString::fromLatin1(look.active).split(QStringLiteral(", "));
    const QStringList disabled = QString::fromLatin1(look.disabled).split(QStringLiteral(", "));
    QPalette palette;
    int index = 0;
    for (int role = 0; role <= QPalette::PlaceholderText; ++role) {
        if (role == QPalette::NoRole)
            continue;
        const auto colorRole = QPalette::ColorRole(role);
        palette.setColor(QPalette::Active, colorRole, QColor(active.at(index)));
        palette.setColor(QPalette::Inactive, colorRole, QColor(active.at(index)));
        palette.setColor(QPalette::Disabled, colorRole, QColor(disabled.at(index)));
        ++index;
    }
    return palette;
}

// Which part of a control is measured.
enum class Part {
    RadioCircle, // an unchecked radio button's round indicator
    GroupFrame, // the frequencies' group box
    SpinBoxFrame, // the minutes
    FreeEntryFrame, // the free entry, enabled
    ResultFrame, // the result box
    QuestionButtonEdge, // "?"
    OkButtonEdge, // the About box's OK, its default button
    // Marks of the focus, each reached by Tab.
    FocusedSpinBox,
    FocusedFreeEntry,
    FocusedResult,
    FocusedQuestionButton,
    FocusedRadioCaption, // the box round the caption of the bit depth's checked button
    FocusedRadioCircle, // its indicator
    FocusedOkButton, // OK's dotted frame
    FocusedAddress, // the address's dotted frame
};

// Where a boundary is looked for: lines of pixels across one edge of a
// rectangle of the window, from `outside` pixels outside it to `inside`
// pixels inside, each line a pixel further along the edge: across the left
// edge about its middle, across the top edge from clear of its rounded
// corner on (and of a caption below it).
enum class Edge { Left, Top };
// A field's frame or a radio button's ring lies between the window and the
// field, and is measured against both; a push button's edge against the
// window only, as its face is Fusion's gradient of its own (lit under the
// pointer, darker when pressed).
enum class Beside { BothSides, Outside };
struct Probe {
    QRect area;
    Edge edge;
    int outside;
    int inside;
    Beside beside = Beside::BothSides;
};

struct Measure {
    double ratio = 0;
    QString where;
};

// Along each line: the boundary is the first pixel that differs from the
// colour outside the control (the line's first pixel) by more than a step of
// a button face's gradient, across a straight top edge,
// which Fusion draws a whole pixel wide; across a round left edge, which
// rows cross at a slant and antialiasing spreads over two pixels, it is the
// pixel that stands out most. The boundary is measured against the colour
// outside and, for a field's frame or a ring, against the line's last pixel
// (the colour inside). The line that shows the boundary best is taken: a
// dotted frame shows between its dots, a ring where it is solid.
constexpr double gradientStep = 1.05;

Measure measure(const QImage &image, const Probe &probe)
{
    // The lines run in device pixels, on a scaled screen more than one to
    // the window's pixel.
    const qreal scale = image.devicePixelRatio();
    const auto device = [scale](qreal logical) { return int(std::lround(logical * scale)); };
    Measure best;
    for (int along = 0; along < device(6); ++along) {
        QList<QPoint> line;
        for (int across = -device(probe.outside); across <= device(probe.inside); ++across) {
            if (probe.edge == Edge::Left)
                line << QPoint(device(probe.area.left()) + across, device(probe.area.center().y() - 3) + along);
            else
                line << QPoint(device(probe.area.left() + 3) + along, device(probe.area.top()) + across);
        }
        const QColor outside = image.pixelColor(line.first());
        const QColor inside = image.pixelColor(line.last());
        QPoint boundary = line.first();
        for (const QPoint &point : line) {
            const double standing = contrastRatio(image.pixelColor(point), outside);
            if (probe.edge == Edge::Top && standing > gradientStep) {
                boundary = point;
                break;
            }
            if (standing > contrastRatio(image.pixelColor(boundary), outside))
                boundary = point;
        }
        const QColor drawn = image.pixelColor(boundary);
        const double ratio = probe.beside == Beside::Outside
                                 ? contrastRatio(drawn, outside)
                                 : std::min(contrastRatio(drawn, outside), contrastRatio(drawn, inside));
        if (ratio > best.ratio)
            best = {ratio, QStringLiteral("%1 at (%2, %3) between %4 and %5")
                               .arg(drawn.name(), QString::number(boundary.x()), QString::number(boundary.y()),
                                    outside.name(), inside.name())};
    }
    return best;
}

// A rectangle of a widget in its window's pixels.
QRect inWindow(const QWidget *widget, const QRect &rect)
{
    return rect.translated(widget->mapTo(widget->window(), QPoint()));
}

QRect radioElement(const QRadioButton *button, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return inWindow(button, button->style()->subElementRect(element, &option, button));
}

// The focus moved onto `target` by Tab from the stop before it, as a
// keyboard user moves it (so the style shows it as keyboard focus).
void tabTo(QWidget *before, QWidget *target)
{
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
}

} // namespace

class ControlContrastTest : public QObject
{
    Q_OBJECT

private:
    QPalette started;

private slots:
    void initTestCase();
    void cleanup();
    void boundaryStandsOut_data();
    void boundaryStandsOut();
    void disabledEntryKeepsFusionsFrame();
    void desktopStyleIsLeftAsItIs();
};

void ControlContrastTest::initTestCase()
{
    // A platform theme may hand over its palette only once events are
    // handled, as qt6ct's does.
    QCoreApplication::processEvents();
    started = QApplication::palette();
    FusionContrastStyle::installOverFusion();
    QVERIFY2(qobject_cast<FusionContrastStyle *>(QApplication::style()),
             "the offscreen platform's Fusion has the stronger boundaries over it");
}

void ControlContrastTest::cleanup()
{
    QApplication::setPalette(started);
}

void ControlContrastTest::boundaryStandsOut_data()
{
    QTest::addColumn<QString>("look");
    QTest::addColumn<Part>("part");
    const std::pair<const char *, Part> parts[] = {
        {"radio circle", Part::RadioCircle},
        {"group frame", Part::GroupFrame},
        {"spin box", Part::SpinBoxFrame},
        {"free entry", Part::FreeEntryFrame},
        {"result box", Part::ResultFrame},
        {"? button", Part::QuestionButtonEdge},
        {"OK button", Part::OkButtonEdge},
        {"focused spin box", Part::FocusedSpinBox},
        {"focused free entry", Part::FocusedFreeEntry},
        {"focused result box", Part::FocusedResult},
        {"focused ? button", Part::FocusedQuestionButton},
        {"focused radio caption", Part::FocusedRadioCaption},
        {"focused radio circle", Part::FocusedRadioCircle},
        {"focused OK button", Part::FocusedOkButton},
        {"focused address", Part::FocusedAddress},
    };
    QStringList looks{fusionLight, startingPalette};
    for (const Look &look : desktopLooks)
        looks << QString::fromLatin1(look.name);
    for (const QString &look : looks)
        for (const auto &[name, part] : parts)
            QTest::addRow("%s, %s", qPrintable(look), name) << look << part;
}

void ControlContrastTest::boundaryStandsOut()
{
    QFETCH(QString, look);
    QFETCH(Part, part);

    QPalette palette = look == startingPalette ? started : QApplication::style()->standardPalette();
    for (const Look &desktop : desktopLooks)
        if (look == QLatin1String(desktop.name))
            palette = paletteOf(desktop);
    QApplication::setPalette(palette);

    TForm1 form;
    TAboutBox about;
    const bool inAboutBox =
        part == Part::OkButtonEdge || part == Part::FocusedOkButton || part == Part::FocusedAddress;
    QWidget *const window = inAboutBox ? static_cast<QWidget *>(&about) : &form;
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window, windowActiveWithinMs));
    const AboutBoxParts aboutParts(&about);

    const auto widget = [&](const QString &name) { return namedChild<QWidget>(&form, name); };
    const auto radio = [&](const QString &name) { return namedChild<QRadioButton>(&form, name); };
    const auto whole = [](const QWidget *part) { return inWindow(part, part->rect()); };
    if (part == Part::FreeEntryFrame || part == Part::FocusedFreeEntry)
        radio(otherFrequency)->setChecked(true);

    Probe probe{{}, Edge::Top, 0, 0};
    switch (part) {
    case Part::RadioCircle: {
        const QRect indicator = radioElement(radio(hz48000), QStyle::SE_RadioButtonIndicator);
        probe = {indicator, Edge::Left, 2, indicator.width() / 2};
        break;
    }
    case Part::GroupFrame:
        probe = {whole(widget(QStringLiteral("RadioGroup1"))),
                 Edge::Left, 2, 6};
        break;
    case Part::FocusedSpinBox:
        tabTo(radio(hz44100), widget(QStringLiteral("minutes")));
        [[fallthrough]];
    case Part::SpinBoxFrame:
        probe = {whole(widget(QStringLiteral("minutes"))), Edge::Top, 2, 4};
        break;
    case Part::FocusedFreeEntry:
        tabTo(radio(otherFrequency), widget(frequencyField));
        [[fallthrough]];
    case Part::FreeEntryFrame:
        probe = {whole(widget(frequencyField)), Edge::Top, 2, 4};
        break;
    case Part::FocusedResult:
        tabTo(widget(QStringLiteral("seconds")), widget(resultDisplay));
        [[fallthrough]];
    case Part::ResultFrame:
        probe = {whole(widget(resultDisplay)), Edge::Top, 2, 4};
        break;
    case Part::FocusedQuestionButton:
        tabTo(widget(resultDisplay), widget(aboutButton));
        [[fallthrough]];
    case Part::QuestionButtonEdge:
        probe = {whole(widget(aboutButton)), Edge::Top, 2, 4, Beside::Outside};
        break;
    case Part::FocusedRadioCaption:
        tabTo(widget(QStringLiteral("stereo")), widget(sixteenBits));
        probe = {radioElement(radio(sixteenBits), QStyle::SE_RadioButtonFocusRect), Edge::Top, 2, 2};
        break;
    case Part::FocusedRadioCircle: {
        tabTo(widget(QStringLiteral("stereo")), widget(sixteenBits));
        const QRect indicator = radioElement(radio(sixteenBits), QStyle::SE_RadioButtonIndicator);
        probe = {indicator, Edge::Left, 2, indicator.width() / 4};
        break;
    }
    case Part::OkButtonEdge:
        probe = {whole(aboutParts.okButton), Edge::Top, 2, 3, Beside::Outside};
        break;
    case Part::FocusedOkButton:
        tabTo(aboutParts.address, aboutParts.okButton);
        // The dotted frame lies inside the bevel, clear of the button's edge.
        probe = {inWindow(aboutParts.okButton, aboutParts.okButton->rect().adjusted(4, 4, -4, -4)), Edge::Top, 2, 3};
        break;
    case Part::FocusedAddress:
        tabTo(aboutParts.okButton, aboutParts.address);
        probe = {whole(aboutParts.address), Edge::Top, 2, 2};
        break;
    }

    const QImage drawn = window->grab().toImage();
    const Measure found = measure(drawn, probe);
    qInfo("%s: %.2f:1, %s", QTest::currentDataTag(), found.ratio, qPrintable(found.where));
    QVERIFY2(found.ratio >= boundaryContrast,
             qPrintable(QStringLiteral("%1:1, %2").arg(QString::number(found.ratio, 'f', 2), found.where)));
}

// Greyed out, the free entry keeps the fainter frame that tells it is
// disabled: only what a user acts on is strengthened.
void ControlContrastTest::disabledEntryKeepsFusionsFrame()
{
    TForm1 strengthened;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    TForm1 plain;
    for (QWidget *widget : plain.findChildren<QWidget *>())
        widget->setStyle(fusion.get());
    const auto entryOf = [](TForm1 &form) { return namedChild<QWidget>(&form, frequencyField); };
    QVERIFY(!entryOf(strengthened)->isEnabled());
    QCOMPARE(entryOf(strengthened)->grab().toImage(), entryOf(plain)->grab().toImage());
}

// A desktop's own style, and any style that is not Fusion, is left to draw
// as it does; a style that only wraps Fusion (qt6ct's) is drawn over.
void ControlContrastTest::desktopStyleIsLeftAsItIs()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    FusionContrastStyle::installOverFusion();
    QVERIFY(!qobject_cast<FusionContrastStyle *>(QApplication::style()));
    QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));

    auto *const wrapper = new QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setStyle(wrapper);
    FusionContrastStyle::installOverFusion();
    const auto *const installed = qobject_cast<FusionContrastStyle *>(QApplication::style());
    QVERIFY(installed);
    QCOMPARE(installed->baseStyle(), wrapper);
}

QTEST_MAIN(ControlContrastTest)
#include "tst_control_contrast.moc"
