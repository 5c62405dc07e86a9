// Prints the contrast of what the calculator and its About box show on the
// screen under Windows (here Wine): each control's identifying boundary
// against the colour beside it, each focus indicator against what it
// covers, and each text against its background, as WCAG 2 measures them
// (1.4.11's 3:1, 1.4.3's 4.5:1). It reads the window's pixels as the
// screen has them (QScreen::grabWindow), so that what the visual style
// draws through the theme counts, not only what Qt draws. Figures, not a
// verdict: a look that falls short is reported, with where.
// With --high-contrast it first turns Windows' high-contrast setting on
// (SPI_SETHIGHCONTRAST), as the accessibility settings do, and says whether
// the system took it; the scheme's colours are the registry's
// (HKCU\Control Panel\Colors), which contrast_figures.sh sets.
// Usage: contrast_figures LABEL [--high-contrast] [FOLDER for the pictures]
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

double luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb one, QRgb other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QString hex(QRgb colour)
{
    return QColor(colour).name();
}

// The window as the screen shows it, in device pixels.
QImage onScreen(QWidget *window)
{
    QApplication::processEvents();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A widget's rectangle in the window's device pixels.
QRect deviceRect(const QWidget *widget, const QRect &local, qreal scale)
{
    const QPoint at = widget->mapTo(widget->window(), local.topLeft());
    return QRect(QPointF(at * scale).toPoint(), QSizeF(local.size() * scale).toSize());
}

QRgb pixel(const QImage &image, QPoint at)
{
    at.setX(std::clamp(at.x(), 0, image.width() - 1));
    at.setY(std::clamp(at.y(), 0, image.height() - 1));
    return image.pixel(at);
}

struct Edge
{
    double boundary; // the boundary's strongest pixel against the colour outside
    QRgb outside;
    QRgb line;
    QRgb inside;
};

// Across a rectangle's edge at the middle of each side: the colour a few
// pixels outside, and the pixel near the edge that stands out from it
// most. The weakest of the four sides is the control's figure: a boundary
// must show all round.
Edge edgeOf(const QImage &image, const QRect &box, int reach, bool withTop = true)
{
    Edge weakest{1e9, 0, 0, 0};
    const QPoint centre = box.center();
    const struct { QPoint start; QPoint step; } sides[] = {
        {QPoint(box.left(), centre.y()), QPoint(1, 0)},
        {QPoint(box.right(), centre.y()), QPoint(-1, 0)},
        {QPoint(centre.x(), box.top()), QPoint(0, 1)},
        {QPoint(centre.x(), box.bottom()), QPoint(0, -1)},
    };
    for (const auto &side : sides) {
        if (!withTop && side.step == QPoint(0, 1))
            continue;
        const QRgb outside = pixel(image, side.start - side.step * (reach + 1));
        Edge edge{1.0, outside, outside, pixel(image, side.start + side.step * (reach + 2))};
        for (int offset = -reach; offset <= reach; ++offset) {
            const QRgb here = pixel(image, side.start + side.step * offset);
            if (contrast(here, outside) > edge.boundary) {
                edge.boundary = contrast(here, outside);
                edge.line = here;
            }
        }
        if (edge.boundary < weakest.boundary)
            weakest = edge;
    }
    return weakest;
}

// The strongest contrast inside an area against a colour beside it: for a
// radio button's circle, whose ring is its boundary.
std::pair<double, QRgb> strongestAgainst(const QImage &image, const QRect &area, QRgb beside)
{
    std::pair<double, QRgb> best{1.0, beside};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const double ratio = contrast(pixel(image, {x, y}), beside); ratio > best.first)
                best = {ratio, pixel(image, {x, y})};
    return best;
}

// A text's contrast: its most contrasting pixel against the commonest
// colour of its area, the background.
std::pair<double, QRgb> textContrast(const QImage &image, const QRect &area, QRgb *background)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[pixel(image, {x, y})];
    *background = std::max_element(counts.begin(), counts.end(),
                                   [](const auto &a, const auto &b) { return a.second < b.second; })->first;
    return strongestAgainst(image, area, *background);
}

// The focus indicator: the pixels of the area that change when the
// widget takes the focus, each against the colour it replaced. Says the
// strongest, and how many pixels reach 3:1.
void focusFigure(QWidget *window, QWidget *widget, QWidget *elsewhere, qreal scale)
{
    elsewhere->setFocus(Qt::TabFocusReason);
    QTest::qWait(300);
    const QImage before = onScreen(window);
    widget->setFocus(Qt::TabFocusReason);
    QTest::qWait(300);
    const QImage after = onScreen(window);
    const QRect area = deviceRect(widget, widget->rect().adjusted(-3, -3, 3, 3), scale) & after.rect();
    double strongest = 1.0;
    int changed = 0;
    int reaching = 0;
    QRgb mark = 0;
    QRgb under = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb was = before.pixel(x, y);
            const QRgb now = after.pixel(x, y);
            if (was == now)
                continue;
            ++changed;
            const double ratio = contrast(was, now);
            reaching += ratio >= 3.0;
            if (ratio > strongest) {
                strongest = ratio;
                mark = now;
                under = was;
            }
        }
    const QRect box = deviceRect(widget, widget->rect(), scale);
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QSpinBox *>(widget)) {
        const Edge was = edgeOf(before, box, qRound(2 * scale));
        const Edge is = edgeOf(after, box, qRound(2 * scale));
        std::printf("focus    %-14s frame %s, was %s: %.2f against the unfocused frame, %.2f against %s beside\n",
                    qPrintable(widget->objectName()), qPrintable(hex(is.line)), qPrintable(hex(was.line)),
                    contrast(is.line, was.line), is.boundary, qPrintable(hex(is.outside)));
    }
    const QRgb beside = pixel(after, QPoint(box.left() - qRound(4 * scale), box.center().y()));
    std::printf("focus    %-14s %5.2f  %s over %s (%.2f against %s beside); %d pixels changed, %d of them by 3:1\n",
                qPrintable(widget->objectName()), strongest, qPrintable(hex(mark)), qPrintable(hex(under)),
                contrast(mark, beside), qPrintable(hex(beside)), changed, reaching);
}

void boxFigure(const char *kind, const QImage &image, QWidget *widget, qreal scale)
{
    const Edge edge = edgeOf(image, deviceRect(widget, widget->rect(), scale), qRound(2 * scale));
    std::printf("boundary %-14s %5.2f  %s beside %s (inside %s, %.2f against outside) %s\n",
                qPrintable(widget->objectName()), edge.boundary, qPrintable(hex(edge.line)), qPrintable(hex(edge.outside)),
                qPrintable(hex(edge.inside)), contrast(edge.inside, edge.outside), kind);
}

void radioFigure(const QImage &image, QRadioButton *button, qreal scale)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
    const QRect area = deviceRect(button, indicator, scale);
    const QRgb beside = pixel(image, QPoint(area.left() - 2, area.center().y()));
    const auto [ratio, ring] = strongestAgainst(image, area, beside);
    std::printf("boundary %-14s %5.2f  %s beside %s (%s circle, %dx%d device pixels)\n",
                qPrintable(button->objectName()), ratio, qPrintable(hex(ring)), qPrintable(hex(beside)),
                button->isChecked() ? "checked" : "unchecked", area.width(), area.height());
}

void textFigure(const QImage &image, QWidget *widget, const QRect &local, qreal scale)
{
    QRgb background = 0;
    const auto [ratio, ink] = textContrast(image, deviceRect(widget, local, scale), &background);
    std::printf("text     %-14s %5.2f  %s on %s%s\n", qPrintable(widget->objectName()), ratio, qPrintable(hex(ink)),
                qPrintable(hex(background)), widget->isEnabled() ? "" : " (disabled)");
}

// Where the style puts a group box's frame or title.
QRect groupPart(QGroupBox *group, QStyle::SubControl part)
{
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group->alignment();
    return group->style()->subControlRect(QStyle::CC_GroupBox, &option, part, group);
}

void groupFigure(const QImage &image, QGroupBox *group, qreal scale)
{
    // Not along the top, which the title interrupts.
    const Edge edge = edgeOf(image, deviceRect(group, groupPart(group, QStyle::SC_GroupBoxFrame), scale),
                             qRound(2 * scale), false);
    std::printf("boundary %-14s %5.2f  %s beside %s (inside %s, %.2f against outside) (group frame)\n",
                qPrintable(group->objectName()), edge.boundary, qPrintable(hex(edge.line)), qPrintable(hex(edge.outside)),
                qPrintable(hex(edge.inside)), contrast(edge.inside, edge.outside));
}

QRect targetRect(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
}

} // namespace

// Turns high contrast on for the session and reads the setting back.
void turnHighContrastOn()
{
    wchar_t scheme[] = L"High Contrast Black";
    HIGHCONTRASTW wanted{sizeof(HIGHCONTRASTW), HCF_HIGHCONTRASTON, scheme};
    const BOOL set = SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof wanted, &wanted, SPIF_SENDCHANGE);
    HIGHCONTRASTW now{sizeof(HIGHCONTRASTW), 0, nullptr};
    const BOOL read = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof now, &now, 0);
    std::printf("high contrast: SPI_SETHIGHCONTRAST %s; SPI_GETHIGHCONTRAST %s, flags %#lx (on: %s)\n",
                set ? "taken" : "refused", read ? "answered" : "refused", static_cast<unsigned long>(now.dwFlags),
                read && (now.dwFlags & HCF_HIGHCONTRASTON) ? "yes" : "no");
}

int main(int argc, char *argv[])
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (arguments.contains(QStringLiteral("--high-contrast")))
        turnHighContrastOn();
    QApplication application(argc, argv);
    const QByteArray label = arguments.value(0).toLocal8Bit();
    QStringList rest = arguments.mid(1);
    rest.removeAll(QStringLiteral("--high-contrast"));
    const QString pictures = rest.value(0);
    TForm1 form;
    auto *aboutBox = new TAboutBox(&form);
    form.setAboutBox(aboutBox);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form, 30000)) {
        std::fprintf(stderr, "the calculator's window did not become active\n");
        return 1;
    }
    QTest::qWait(500);
    const qreal scale = form.devicePixelRatio();
    std::printf("== %s: style %s, font %s %.1f pt, window %dx%d at %.2f device pixels a pixel\n", label.constData(),
                qPrintable(form.style()->name()), qPrintable(form.font().family()), form.font().pointSizeF(),
                form.width(), form.height(), scale);
    const QPalette palette = form.palette();
    std::printf("palette  window %s, text %s, base %s, button %s, button text %s, highlight %s\n",
                qPrintable(palette.color(QPalette::Window).name()), qPrintable(palette.color(QPalette::WindowText).name()),
                qPrintable(palette.color(QPalette::Base).name()), qPrintable(palette.color(QPalette::Button).name()),
                qPrintable(palette.color(QPalette::ButtonText).name()), qPrintable(palette.color(QPalette::Highlight).name()));

    // Targets, in the design's pixels (2.5.8 asks for 24 by 24 or room around).
    for (const char *name : {"stereo", "RadioButton3", "f1", "b1", "minutes", "MaskEdit1", "Edit1", "BitBtn1"}) {
        const QRect target = targetRect(form.findChild<QWidget *>(name));
        std::printf("target   %-14s %dx%d at %d,%d\n", name, target.width(), target.height(), target.x(), target.y());
    }

    QImage image = onScreen(&form);
    if (!pictures.isEmpty())
        image.save(pictures + QStringLiteral("/calculator.png"));
    for (QRadioButton *button : {form.findChild<QRadioButton *>("stereo"), form.findChild<QRadioButton *>("RadioButton3")})
        radioFigure(image, button, scale);
    for (QGroupBox *group : form.findChildren<QGroupBox *>())
        groupFigure(image, group, scale);
    for (const char *name : {"minutes", "seconds"})
        boxFigure("(spin box)", image, form.findChild<QWidget *>(name), scale);
    boxFigure("(free entry, disabled)", image, form.findChild<QWidget *>("MaskEdit1"), scale);
    boxFigure("(result box)", image, form.findChild<QWidget *>("Edit1"), scale);
    boxFigure("(\"?\" button)", image, form.findChild<QWidget *>("BitBtn1"), scale);

    for (QRadioButton *button : form.findChildren<QRadioButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        textFigure(image, button, button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button), scale);
    }
    for (QGroupBox *group : form.findChildren<QGroupBox *>())
        textFigure(image, group, groupPart(group, QStyle::SC_GroupBoxLabel), scale);
    for (const char *name : {"Label1", "Label2", "Label3", "Panel5", "BitBtn1", "Edit1"}) {
        QWidget *widget = form.findChild<QWidget *>(name);
        textFigure(image, widget, widget->rect().adjusted(2, 2, -2, -2), scale);
    }
    for (QSpinBox *box : form.findChildren<QSpinBox *>()) {
        auto *edit = box->findChild<QLineEdit *>();
        textFigure(image, edit, edit->rect(), scale);
    }

    // The free entry enabled, as "Нестанд." makes it.
    form.findChild<QRadioButton *>("f7")->click();
    QTest::qWait(300);
    image = onScreen(&form);
    if (!pictures.isEmpty())
        image.save(pictures + QStringLiteral("/calculator-free-entry.png"));
    boxFigure("(free entry, enabled)", image, form.findChild<QWidget *>("MaskEdit1"), scale);
    textFigure(image, form.findChild<QWidget *>("MaskEdit1"), form.findChild<QWidget *>("MaskEdit1")->rect().adjusted(2, 2, -2, -2), scale);

    QWidget *aboutButton = form.findChild<QWidget *>("BitBtn1");
    for (const char *name : {"stereo", "b2", "f7", "MaskEdit1", "minutes", "seconds", "Edit1", "BitBtn1"})
        focusFigure(&form, form.findChild<QWidget *>(name), form.findChild<QWidget *>(name) == aboutButton
                        ? form.findChild<QWidget *>("Edit1") : aboutButton, scale);

    // The About box, as "?" opens it.
    aboutBox->setWindowModality(Qt::ApplicationModal);
    aboutBox->show();
    aboutBox->activateWindow();
    if (!QTest::qWaitForWindowActive(aboutBox, 30000)) {
        std::fprintf(stderr, "the About box did not become active\n");
        return 1;
    }
    QTest::qWait(500);
    image = onScreen(aboutBox);
    if (!pictures.isEmpty())
        image.save(pictures + QStringLiteral("/about.png"));
    for (QLabel *text : aboutBox->findChildren<QLabel *>())
        if (!text->text().isEmpty())
            textFigure(image, text, text->rect(), scale);
    QWidget *ok = aboutBox->findChild<QWidget *>("OKButton");
    QWidget *address = aboutBox->findChild<QWidget *>("Comments");
    boxFigure("(OK button)", image, ok, scale);
    textFigure(image, ok, ok->rect().adjusted(4, 4, -4, -4), scale);
    focusFigure(aboutBox, address, ok, scale);
    focusFigure(aboutBox, ok, address, scale);
    aboutBox->hide();
    return 0;
}
