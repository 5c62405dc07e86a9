#include "ui/DesignScale.h"

#include "ui/LineEditRoom.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSpinBox>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// What keeps a text clear of the control next to it.
constexpr int clearance = 2;
// A button's focus frame around its caption.
constexpr int focusFrameMargin = 2;

// One demand of a text on its control: `text` pixels must fit a room that is
// `room` pixels wide (or high) at the design's size, inside an extent of
// `extent` designed pixels that grows with the factor. What the extent holds
// besides the room (a frame, an indicator) keeps its size.
struct Demand {
    int text;
    int room;
    int extent;

    double factor() const
    {
        if (extent <= 0)
            return 1;
        return double(text + extent - room) / extent;
    }
};

// A caption's ink needs the font's line less its outermost rows, which
// hold nothing of Latin or Cyrillic letters.
int inkHeight(const QFontMetrics &metrics)
{
    return metrics.height() - 2;
}

// The text in black on a transparent canvas of the given size, drawn into
// `where` with the alignment `flags` at a device pixel ratio, for the
// measures below that look at a text's ink rather than trust its metrics.
QImage drawnText(const QFont &font, const QString &text, const QSize &canvas, const QRect &where, int flags,
                 qreal devicePixelRatio)
{
    QImage image(canvas * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(where, flags, text);
    return image;
}

// Whether a caption drawn centred in a room `room` pixels high keeps all
// its ink when the room clips it, as a push button clips its caption to its
// contents. The room's top lies `phase` pixels below a row of whole device
// pixels; at a fractional device pixel ratio that puts it between device
// pixels, where a button's top may lie on a scaled screen.
bool centredCaptionFits(const QFont &font, const QString &text, int room, int phase, qreal devicePixelRatio)
{
    const QFontMetrics metrics(font);
    // Four lines of clear canvas on each side, so that the canvas's own
    // edges cut nothing off; a multiple of four pixels is a whole number of
    // device pixels at the usual scalings (125 %, 150 %, 175 %), so the
    // phase alone decides where the room's top falls.
    const int margin = 4 * metrics.height();
    const QRect roomRect(0, margin + phase, metrics.horizontalAdvance(text) + metrics.height(), room);
    const QSize canvas(roomRect.width(), roomRect.bottom() + 1 + margin);
    return drawnText(font, text, canvas, roomRect, Qt::AlignCenter, devicePixelRatio)
           == drawnText(font, text, canvas, roomRect, Qt::AlignCenter | Qt::TextDontClip, devicePixelRatio);
}

// Whether a length in device pixels is a whole number of them. A cast
// tells, not std::fmod: that would be the start-up's one call into its page
// of the maths library.
bool isWholeNumber(double devicePixels)
{
    return devicePixels == static_cast<double>(static_cast<long long>(devicePixels));
}

// Whether a caption drawn centred keeps all its ink in a room `room`
// pixels high wherever the room's logical top falls among device pixels:
// on a scaled screen it may fall between them, and each such phase is
// tried, up to eight of them.
bool centredCaptionFitsEverywhere(const QFont &font, const QString &text, int room, qreal devicePixelRatio)
{
    std::vector<int> phases{0};
    for (int phase = 1; phase < 8 && !isWholeNumber(phase * devicePixelRatio); ++phase)
        phases.push_back(phase);
    return std::all_of(phases.begin(), phases.end(), [&](int phase) {
        return centredCaptionFits(font, text, room, phase, devicePixelRatio);
    });
}

// The height a push button's contents need to show its caption whole. A
// short caption ("?") needs less than a whole line, and Windows' styles
// leave a small button little more. The font's metrics, in whole logical
// pixels, cannot tell where the ink's outermost rows of device pixels fall
// on a scaled screen, so the caption is drawn there and looked at.
int centredCaptionRoom(const QFont &font, const QString &text, qreal devicePixelRatio)
{
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect(text);
    if (ink.isEmpty())
        return 0;
    int room = std::max(1, ink.height() - 2);
    while (room < 4 * metrics.height() && !centredCaptionFitsEverywhere(font, text, room, devicePixelRatio))
        ++room;
    return room;
}

// A design's own widgets; the parts that Qt puts inside a spin box and the
// like are placed by their owners.
bool isDesigned(const QWidget *widget)
{
    return !widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_"));
}

bool isAutoSize(const QWidget *widget)
{
    return widget->property("autoSize").toBool();
}

// The wider of what a control shows now and the widest text it declares
// that it will show.
int widestTextWidth(const QWidget *widget, const QString &shown)
{
    const QFontMetrics metrics = widget->fontMetrics();
    return std::max(metrics.horizontalAdvance(shown),
                    metrics.horizontalAdvance(widget->property("widestText").toString()));
}

// The room beside a label's centre, out to the parent's edge or to the
// nearest sibling on the same row, whichever is closer; an "autoSize" label
// may grow to twice this.
int halfRoomAroundCentre(const QWidget *label)
{
    const QRect own = label->geometry();
    const int centre = own.left() + own.width() / 2;
    int left = clearance * 2;
    int right = label->parentWidget()->width() - clearance * 2;
    for (const QWidget *sibling : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling == label || other.bottom() < own.top() || other.top() > own.bottom())
            continue;
        if (other.right() < centre)
            left = std::max(left, other.right() + 1 + clearance);
        else if (other.left() > centre)
            right = std::min(right, other.left() - clearance);
    }
    return std::min(centre - left, right - centre);
}

// From a label's top down to the next sibling under it, or to the parent's
// edge: the height an "autoSize" label may take.
int spaceBelow(const QWidget *label)
{
    const QRect own = label->geometry();
    int bottom = label->parentWidget()->height() - clearance * 2;
    for (const QWidget *sibling : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling != label && other.top() > own.top() && other.left() <= own.right() && other.right() >= own.left())
            bottom = std::min(bottom, other.top());
    }
    return bottom - own.top();
}

// How far left of a right edge a text's ink reaches, drawn right-aligned
// against it. The font's metrics cannot tell: a letter may start left of its
// advance (Cantarell's "М"), and antialiasing reaches a pixel beyond what the
// glyph's box says. So it is drawn and looked at.
int rightAlignedInkReach(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text) + metrics.height();
    const QSize canvas(width, metrics.height());
    const QImage drawn = drawnText(font, text, canvas, QRect(QPoint(), canvas), Qt::AlignRight | Qt::AlignVCenter, 1);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < drawn.height(); ++y)
            if (qAlpha(drawn.pixel(x, y)) != 0)
                return width - x;
    return 0;
}

// QLabel's own rule: with no indent set, a framed label keeps its text half
// an "x" in from the aligned edge, its margin included.
int effectiveIndent(const QLabel *label)
{
    if (label->indent() >= 0)
        return label->indent();
    if (label->frameWidth() == 0)
        return 0;
    return std::max(0, label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin());
}

void addLabelDemands(const QLabel *label, std::vector<Demand> &demands)
{
    const int textWidth = widestTextWidth(label, label->text());
    if (textWidth == 0)
        return;
    const QFontMetrics metrics = label->fontMetrics();
    const int margin = label->margin();
    const QRect contents = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    if (isAutoSize(label)) {
        const int room = 2 * halfRoomAroundCentre(label);
        demands.push_back({textWidth + 2 * clearance, room, room});
        const int below = spaceBelow(label);
        demands.push_back({inkHeight(metrics), below, below});
        return;
    }
    // The label centres its line in its room and clips it there. The line
    // less its outermost rows is not always enough: a font whose
    // descenders reach the line's last row (Noto Sans under Windows' GDI)
    // loses them to a room one row short of the line, so the ink drawn
    // centred is looked at too.
    // A room that keeps the caption whole meets the demand already, so the
    // room the caption needs is looked for only where this one cuts it:
    // each look draws the caption, and the window is built at start-up.
    int captionHeight = inkHeight(metrics);
    for (const QString &text : {label->text(), label->property("widestText").toString()})
        if (!centredCaptionFitsEverywhere(label->font(), text, contents.height(), label->devicePixelRatioF()))
            captionHeight = std::max(captionHeight, centredCaptionRoom(label->font(), text, label->devicePixelRatioF()));
    demands.push_back({captionHeight, contents.height(), label->height()});

    // A caption beside child controls (the unit beside the result box) has
    // only the part to their right, and its ink stands clear of them: drawn
    // right-aligned, it starts the label's indent and its advance left of
    // the edge, and some letters' ink reaches further left still.
    const QRect children = label->childrenRect();
    if (children.isValid()) {
        const int extent = label->width() - children.right() - 1;
        int reach = 0;
        for (const QString &text : {label->text(), label->property("widestText").toString()})
            reach = std::max(reach, rightAlignedInkReach(label->font(), text));
        demands.push_back({effectiveIndent(label) + reach, contents.right() - children.right() - clearance, extent});
        return;
    }
    demands.push_back({textWidth, contents.width(), label->width()});
}

void addButtonDemands(const QAbstractButton *button, std::vector<Demand> &demands)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<const QRadioButton *>(button) != nullptr;
    const QRect contents = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics = button->fontMetrics();
    demands.push_back({metrics.horizontalAdvance(button->text()) + focusFrameMargin, contents.width(), button->width()});
    const int captionHeight = radio ? inkHeight(metrics)
                                    : centredCaptionRoom(button->font(), button->text(), button->devicePixelRatioF());
    demands.push_back({captionHeight, contents.height(), button->height()});
}

void addGroupBoxDemands(const QGroupBox *box, std::vector<Demand> &demands)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The title, with its indent kept on both sides.
    demands.push_back({title.width(), box->width() - 2 * title.left(), box->width()});

    // Above the first control inside the frame, whether the frame's own
    // child or a sibling drawn over it.
    int above = box->height();
    for (const QWidget *child : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        above = std::min(above, child->y());
    for (const QWidget *sibling : box->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (sibling != box && box->geometry().contains(sibling->geometry()))
            above = std::min(above, sibling->y() - box->y());
    demands.push_back({inkHeight(box->fontMetrics()), above, above});
}

void addLineEditDemands(const QLineEdit *edit, std::vector<Demand> &demands)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QFontMetrics metrics = edit->fontMetrics();
    demands.push_back({widestTextWidth(edit, edit->text()),
                       lineEditTextRoom(contents.width()), edit->width()});
    demands.push_back({inkHeight(metrics), contents.height(), edit->height()});
}

void addSpinBoxDemands(const QSpinBox *box, std::vector<Demand> &demands)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
                         | QStyle::SC_SpinBoxDown;
    option.buttonSymbols = box->buttonSymbols();
    option.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
    const QFontMetrics metrics = box->fontMetrics();
    const int widest = std::max(metrics.horizontalAdvance(box->locale().toString(box->maximum())),
                                metrics.horizontalAdvance(box->locale().toString(box->minimum())));
    demands.push_back({widest, lineEditTextRoom(field.width()), box->width()});
    demands.push_back({inkHeight(metrics), field.height(), box->height()});
}

int scaled(int designed, double factor)
{
    return static_cast<int>(std::lround(designed * factor));
}

} // namespace

double fittingScale(const QWidget *window)
{
    std::vector<Demand> demands;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!isDesigned(widget))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            addLabelDemands(label, demands);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            addButtonDemands(button, demands);
        else if (const auto *box = qobject_cast<const QGroupBox *>(widget))
            addGroupBoxDemands(box, demands);
        else if (const auto *spinBox = qobject_cast<const QSpinBox *>(widget))
            addSpinBoxDemands(spinBox, demands);
        else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            addLineEditDemands(edit, demands);
    }
    double factor = 1;
    for (const Demand &demand : demands)
        factor = std::max(factor, demand.factor());
    // Positions are rounded to whole pixels; a hundredth more keeps every
    // room at least as wide as its text after rounding.
    return factor > 1 ? factor + 0.01 : 1.0;
}

void scaleDesign(QWidget *window, double factor)
{
    if (factor == 1)
        return;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!isDesigned(widget))
            continue;
        // Edges, not sizes, are scaled, so that controls that touch in the
        // design still touch.
        const QRect designed = widget->geometry();
        const QPoint topLeft(scaled(designed.left(), factor), scaled(designed.top(), factor));
        const QPoint end(scaled(designed.left() + designed.width(), factor),
                         scaled(designed.top() + designed.height(), factor));
        widget->setGeometry(QRect(topLeft, end - QPoint(1, 1)));
    }
    window->resize(scaled(window->width(), factor), scaled(window->height(), factor));
}

void fitAutoSizeLabels(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!isAutoSize(label))
            continue;
        const QFontMetrics metrics = label->fontMetrics();
        const int width = std::min(metrics.horizontalAdvance(label->text()) + 2 * clearance,
                                   2 * halfRoomAroundCentre(label));
        const int height = std::max(label->height(), metrics.height());
        const int centre = label->x() + label->width() / 2;
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(centre - width / 2, label->y(), width, height);
    }
}
