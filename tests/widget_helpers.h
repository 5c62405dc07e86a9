#pragma once

// What the widget and window tests share: finding a component by its design
// name, the calculator window opened for each test and the steps a user
// takes on it, the About box's components, and reading what is drawn.

#include "ui/MaskedDigitEdit.h"
#include "ui/StepSpinBox.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QtTest>

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

// The calculator's components by what they are, standing for the names
// the window keeps from its design (ui/Unit1.h has the table); `stereo`,
// `minutes` and `seconds` read as they are.
inline const QString mono = QStringLiteral("RadioButton3");
inline const QString hz48000 = QStringLiteral("f1");
inline const QString hz44100 = QStringLiteral("f2");
inline const QString hz32000 = QStringLiteral("f3");
inline const QString hz22000 = QStringLiteral("f4");
inline const QString hz11000 = QStringLiteral("f5");
inline const QString hz8000 = QStringLiteral("f6");
inline const QString otherFrequency = QStringLiteral("f7"); // "Нестанд."
inline const QString frequencyField = QStringLiteral("MaskEdit1"); // the five-place free entry
inline const QString twentyFourBits = QStringLiteral("b1");
inline const QString sixteenBits = QStringLiteral("b2");
inline const QString eightBits = QStringLiteral("b3");
inline const QString fourBits = QStringLiteral("b4");
inline const QString resultDisplay = QStringLiteral("Edit1"); // the read-only result box
inline const QString resultPanel = QStringLiteral("Panel5"); // the unit beside it
inline const QString aboutButton = QStringLiteral("BitBtn1"); // "?"
inline const QString minutesCaption = QStringLiteral("Label1"); // "Мин"
inline const QString secondsCaption = QStringLiteral("Label2"); // "Сек"
inline const QString sizeCaption = QStringLiteral("Label3"); // "Размер:"

// A window's component by its design name; a missing one ends the test run,
// since every later step would only report the same absence.
template<typename T>
T *namedChild(const QObject *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no component named %s", qPrintable(name));
    return found;
}

// Keys to press, each with its modifiers, as one list of events for a
// table's row; a test replays it with QTestEventList::simulate.
inline QTestEventList pressedKeys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list)
{
    QTestEventList events;
    for (const auto &[key, modifiers] : list)
        events.addKeyClick(key, modifiers);
    return events;
}

// The About box's components by what they are, each found once by the name
// it keeps from the design (ui/Unit2.h has the table).
struct AboutBoxParts {
    explicit AboutBoxParts(const TAboutBox *box)
        : panel(namedChild<QWidget>(box, QStringLiteral("Panel1")))
        , icon(namedChild<QLabel>(box, QStringLiteral("ProgramIcon")))
        , productName(namedChild<QLabel>(box, QStringLiteral("ProductName")))
        , version(namedChild<QLabel>(box, QStringLiteral("Version")))
        , notice(namedChild<QLabel>(box, QStringLiteral("Copyright")))
        , address(namedChild<QLabel>(box, QStringLiteral("Comments")))
        , okButton(namedChild<QPushButton>(box, QStringLiteral("OKButton")))
    {
    }

    // The texts on the panel, top to bottom.
    QList<QLabel *> texts() const { return {productName, version, notice, address}; }

    QWidget *panel; // the framed panel behind the texts
    QLabel *icon;
    QLabel *productName;
    QLabel *version;
    QLabel *notice; // the maker's line
    QLabel *address; // the maker's web address, a link
    QPushButton *okButton;
};

// Where a spin box draws its up or down button, for clicking it in tests.
inline QPoint spinBoxButtonCentre(QAbstractSpinBox *box, QStyle::SubControl button)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, button, box).center();
}

// An image whose pixels start on a 64-byte boundary, whatever the heap
// gives. Drawn off the screen, Qt's Windows style copies a line edit's
// border from Wine's theme with pixels that have a colour but no alpha;
// Qt's raster engine blends an image in runs aligned in memory (eight
// pixels with AVX2) and skips a run that is wholly transparent, so such
// pixels come out by where the runs start. Two drawings into memory placed
// differently then differ along that border where nothing changed; aligned
// alike, they differ only where the drawing does.
inline QImage alignedImage(const QSize &size, QImage::Format format)
{
    constexpr std::align_val_t alignment{64};
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4; // the 32-bit formats of the tests
    auto *pixels = static_cast<uchar *>(::operator new[](bytesPerLine * size.height(), alignment));
    return QImage(pixels, size.width(), size.height(), bytesPerLine, format,
                  [](void *memory) { ::operator delete[](memory, alignment); }, pixels);
}

// A widget drawn as QWidget::grab() draws it, into an aligned image.
inline QImage grabAligned(QWidget *widget)
{
    // QWidget::grab's own format: opaque where the widget paints every
    // pixel, on transparency otherwise; and its sizing of a widget not yet
    // shown.
    const QImage::Format format = widget->grab(QRect(0, 0, 1, 1)).toImage().format();
    const qreal scale = widget->devicePixelRatio();
    QImage image = alignedImage((QSizeF(widget->size()) * scale).toSize(), format);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(widget->rect()),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    return image;
}

// The device pixels within `area` in which two images of one size differ,
// as a rectangle: where a drawing changed.
inline QRect differingPixels(const QImage &one, const QImage &other, const QRect &area)
{
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y))
                found |= QRect(x, y, 1, 1);
    return found;
}
inline QRect differingPixels(const QImage &one, const QImage &other)
{
    return differingPixels(one, other, one.rect());
}

// How much of a rectangle's outline a widget draws in a colour: the least
// share of any side's pixels. A dotted frame in that colour covers about a
// third of each side (a dot, then a gap of two), a text that merely touches
// the outline far less.
// A logical pixel of the outline counts when any of its device pixels has
// the colour, as the widget's image has more than one on a scaled screen.
inline double outlineShare(QWidget *widget, const QRect &outline, const QColor &colour)
{
    const QImage image = widget->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const auto coloured = [&](QPoint logical) {
        const QRect device(QPoint(int(std::floor(logical.x() * scale)), int(std::floor(logical.y() * scale))),
                           QPoint(int(std::ceil((logical.x() + 1) * scale)) - 1,
                                  int(std::ceil((logical.y() + 1) * scale)) - 1));
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x)
                if (image.valid(x, y) && image.pixelColor(x, y).rgb() == colour.rgb())
                    return true;
        return false;
    };
    const auto share = [&](QPoint from, QPoint step, int length) {
        int count = 0;
        for (int i = 0; i < length; ++i)
            count += coloured(from + i * step);
        return double(count) / length;
    };
    return std::min({share(outline.topLeft(), QPoint(1, 0), outline.width()),
                     share(outline.bottomLeft(), QPoint(1, 0), outline.width()),
                     share(outline.topLeft(), QPoint(0, 1), outline.height()),
                     share(outline.topRight(), QPoint(0, 1), outline.height())});
}

// Why a test of what a screen reader hears cannot run: Qt tells assistive
// technology nothing while its bridge to one is inactive, as on the
// offscreen platform, and on X11 without the accessibility bus.
inline constexpr char noAccessibilityLayer[] = "no screen reader could listen here: Qt's accessibility bridge is inactive"
                                        " (CTest runs this on X11 with the accessibility bus)";

// Whether Qt's bridge to assistive technology is active. On X11, told to
// be always on, it connects to the accessibility bus shortly after start-up.
inline bool accessibilityIsActive()
{
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        return QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
    return QAccessible::isActive();
}

// How long a window may take to show and take the focus: QTest's default of
// five seconds is too short on a machine busy with other builds and suites,
// and a window that does come is all these waits need.
inline constexpr int windowActiveWithinMs = 30000;

// A real calculator window, opened afresh for each test function, driven
// with key and mouse events and read as a user sees it: the result box, the
// unit caption and the controls. A test class derives from it beside
// QObject and opens and closes the window from its init() and cleanup().
class CalculatorFixture
{
protected:
    void openCalculator()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get(), windowActiveWithinMs));
    }
    void closeCalculator() { form.reset(); }

    template<typename T>
    T *child(const QString &name) const
    {
        return namedChild<T>(form.get(), name);
    }
    QString result() const { return child<QLineEdit>(resultDisplay)->text(); }
    QString unit() const { return child<QLabel>(resultPanel)->text(); }

    // Clicks on the button's round indicator, which is always within the part
    // that reacts, however short the caption.
    void click(const QString &radioButton)
    {
        auto *button = child<QRadioButton>(radioButton);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
    }

    void stepUp(const QString &spinBox, int times)
    {
        auto *box = child<StepSpinBox>(spinBox);
        box->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(box, Qt::Key_Up);
    }

    // Chooses "Нестанд." and types digits over the whole field from the left.
    void chooseFreeEntry(const QString &digits)
    {
        click(otherFrequency);
        auto *field = child<MaskedDigitEdit>(frequencyField);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(field, digits);
    }

    std::unique_ptr<TForm1> form;
};
