#include "ui/FusionContrastStyle.h"

#include "ui/LegibleColour.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>
#include <initializer_list>

namespace {

// How Fusion derives its colours from the palette: a frame is the window
// colour darkened by one factor, a radio button's circle by another, and
// the mark of the focus the highlight darkened by a third and, where that
// comes out lighter than a ceiling of HSV value, set to it as HSL lightness.
constexpr int frameDarkening = 140;
constexpr int circleDarkening = 150;
constexpr int focusDarkening = 125;
constexpr int focusCeiling = 160;

// Fusion darkens through HSV at 16 bits a channel and the result is drawn
// at 8: a tenth above the contrast needed keeps that rounding from taking
// a colour below it.
constexpr double aimedContrast = boundaryContrast + 0.1;
// A radio button's ring is thinner than a pixel where it crosses the rows
// and columns of pixels, and antialiased no pixel of it shows its whole
// colour: it aims higher, so that its most solid pixels stand out.
constexpr double aimedRingContrast = boundaryContrast + 1;

QColor fusionFocus(const QColor &highlight)
{
    QColor focus = highlight.darker(focusDarkening);
    if (focus.value() > focusCeiling)
        focus.setHsl(focus.hue(), focus.saturation(), focusCeiling);
    return focus;
}

// The colour that Fusion, darkening it by `factor`, draws as `drawn`.
QColor undarkened(const QColor &drawn, int factor)
{
    return QColor::fromHsvF(drawn.hsvHueF(), drawn.hsvSaturationF(),
                            std::min(1.0f, drawn.valueF() * float(factor) / 100.0f));
}

bool standsOut(const QColor &colour, std::initializer_list<QColor> backgrounds, double aimed)
{
    return std::all_of(backgrounds.begin(), backgrounds.end(),
                       [&](const QColor &background) { return contrastRatio(colour, background) >= aimed; });
}

// A control's boundary between the window and `inside` (its field), where
// Fusion would draw it in the window colour darkened by `darkening`.
QColor boundaryColour(const QPalette &palette, const QColor &inside, int darkening, double aimed)
{
    const QColor window = palette.color(QPalette::Window);
    return contrastingColour(window.darker(darkening), palette.color(QPalette::WindowText), {window, inside}, aimed);
}

QColor focusColour(const QPalette &palette, const QColor &inside, double aimed)
{
    const QColor window = palette.color(QPalette::Window);
    return contrastingColour(fusionFocus(palette.color(QPalette::Highlight)), palette.color(QPalette::WindowText),
                             {window, inside}, aimed);
}

// The palette to hand Fusion for a control whose boundary lies between the
// window and `inside`: its window and highlight colours moved so that what
// Fusion derives from them for the boundary and the focus stands out by
// `aimed`. The
// roles are moved only where Fusion's own colours would not; they colour
// nothing else of these controls. A disabled control keeps its palette.
QPalette strengthened(const QStyleOption &option, const QColor &inside, int darkening, double aimed)
{
    QPalette palette = option.palette;
    if (!(option.state & QStyle::State_Enabled))
        return palette;
    const QPalette::ColorGroup group = palette.currentColorGroup();
    const QColor window = palette.color(QPalette::Window);
    if (!standsOut(window.darker(darkening), {window, inside}, aimed))
        palette.setColor(group, QPalette::Window,
                         undarkened(boundaryColour(palette, inside, darkening, aimed), darkening));
    if (!standsOut(fusionFocus(palette.color(QPalette::Highlight)), {window, inside}, aimed))
        palette.setColor(group, QPalette::Highlight,
                         undarkened(focusColour(option.palette, inside, aimed), focusDarkening));
    return palette;
}

// Fusion's option of the type it reads for the element, with the palette
// above.
template<typename Option>
Option strengthenedOption(const QStyleOption *option, const QColor &inside, int darkening, double aimed)
{
    Option copy;
    if (const auto *typed = qstyleoption_cast<const Option *>(option))
        copy = *typed;
    else
        copy.QStyleOption::operator=(*option);
    copy.palette = strengthened(*option, inside, darkening, aimed);
    return copy;
}

} // namespace

FusionContrastStyle::FusionContrastStyle(QStyle *fusion)
    : QProxyStyle(fusion)
{
}

void FusionContrastStyle::installOverFusion()
{
    QStyle *const style = QApplication::style();
    const QStyle *drawing = style;
    while (const auto *proxy = qobject_cast<const QProxyStyle *>(drawing))
        drawing = proxy->baseStyle();
    if (!drawing->inherits("QFusionStyle"))
        return;
    // The proxy takes the style it wraps from the application, which
    // deletes only a style it still owns.
    QApplication::setStyle(new FusionContrastStyle(style));
}

void FusionContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                        const QWidget *widget) const
{
    const QPalette &palette = option->palette;
    const bool enabled = option->state & State_Enabled;
    switch (element) {
    case PE_FrameLineEdit: {
        const auto frame =
            strengthenedOption<QStyleOptionFrame>(option, palette.color(QPalette::Base), frameDarkening, aimedContrast);
        QProxyStyle::drawPrimitive(element, &frame, painter, widget);
        return;
    }
    case PE_IndicatorRadioButton: {
        const auto button = strengthenedOption<QStyleOptionButton>(option, palette.color(QPalette::Base),
                                                                   circleDarkening, aimedRingContrast);
        QProxyStyle::drawPrimitive(element, &button, painter, widget);
        return;
    }
    case PE_PanelButtonCommand: {
        // A button's face is Fusion's gradient, which lights up under the
        // pointer and darkens when pressed; its edge against the window is
        // what shows where it is.
        const auto button = strengthenedOption<QStyleOptionButton>(option, palette.color(QPalette::Window),
                                                                   frameDarkening, aimedContrast);
        QProxyStyle::drawPrimitive(element, &button, painter, widget);
        return;
    }
    case PE_FrameGroupBox:
        // Fusion's frame is a picture, the same grey on every palette.
        if (!enabled)
            break;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, 0.5);
        painter->setPen(boundaryColour(palette, palette.color(QPalette::Window), frameDarkening, aimedContrast));
        painter->setBrush(Qt::NoBrush);
        // Where the picture has its line: a pixel in from the left and the
        // top, on the right and bottom edges.
        painter->drawRoundedRect(option->rect.adjusted(1, 1, -1, -1), 2, 2);
        painter->restore();
        return;
    case PE_FrameFocusRect:
    {
        // Fusion's focus frame is a translucent line over a faint fill of
        // the focus colour, lightened, at 30 of 255 at its lightest, the
        // top; the line is drawn again, whole, standing out from the
        // window and from that fill.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (!enabled || !(option->state & State_KeyboardFocusChange))
            return;
        const QColor window = palette.color(QPalette::Window);
        const QColor focus = fusionFocus(palette.color(QPalette::Highlight));
        const QColor fill = mixedColour(window, focus.lighter(160), 30.0 / 255);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, 0.5);
        painter->setPen(focusColour(palette, fill, aimedContrast));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(option->rect.adjusted(0, 0, -1, -1), 1, 1);
        painter->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FusionContrastStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                             QPainter *painter, const QWidget *widget) const
{
    if (control == CC_SpinBox) {
        // The field's frame and the line between it and the arrows.
        const auto spinBox = strengthenedOption<QStyleOptionSpinBox>(option, option->palette.color(QPalette::Base),
                                                                     frameDarkening, aimedContrast);
        QProxyStyle::drawComplexControl(control, &spinBox, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}
