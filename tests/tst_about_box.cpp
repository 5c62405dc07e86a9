#include "MakerInfo.h"
#include "ui/LegibleColour.h"
#include "ui/Unit2.h"

#include "widget_helpers.h"

#include <QtTest>

#include <QElapsedTimer>

#include <QAccessible>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <optional>

// Receives the addresses that QDesktopServices would hand to a browser.
class BrowserStandIn : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl &url) { opened << url; }
};

namespace {

// The maker's address as the build sets it, and its scheme, whose handler
// the tests stand in for.
QString makerAddress()
{
    return QString::fromUtf8(SOUNDSIZE_MAKER_ADDRESS);
}
QString addressScheme()
{
    return QUrl(makerAddress()).scheme();
}

// Counts the pointer's arrivals at a widget.
class PointerArrivals : public QObject
{
public:
    explicit PointerArrivals(QWidget *widget)
        : widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PointerArrivals() override { widget->removeEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The move itself where the widget follows moves (the box acts on
        // it, and an Enter can come first); otherwise its Enter.
        const QEvent::Type arrival = widget->hasMouseTracking() ? QEvent::MouseMove : QEvent::Enter;
        if (watched == widget && event->type() == arrival)
            ++count;
        return false;
    }

private:
    QWidget *widget;
};

// Puts the pointer on a point of a widget and waits until the widget has
// had it. Tests move the pointer as the platform does, and the platform
// hands the move on when it can (under Wine through the X server, late on a
// busy machine) to whatever lies under it by then. A move made before the
// window is really on the screen, or after it moved into its frame, reaches
// nothing, and moving the pointer again to where it already is makes no
// event. So until the widget has had the move, the pointer goes there
// again, a pixel to and fro on the same spot of the widget.
[[nodiscard]] bool hover(QWidget *widget, QPoint pos)
{
    PointerArrivals arrivals(widget);
    int moves = 0;
    QElapsedTimer sinceMove;
    return QTest::qWaitFor(
        [&] {
            if (arrivals.count == 0 && (!sinceMove.isValid() || sinceMove.elapsed() > 250)) {
                QTest::mouseMove(widget, pos + QPoint(moves++ % 2, 0));
                sinceMove.start();
            }
            return arrivals.count > 0;
        },
        20000);
}

} // namespace

class AboutBoxTest : public QObject
{
    Q_OBJECT

public:
    // The ways a user opens the address.
    enum class Way { Click, TabThenSpace, ScreenReaderPress };
    Q_ENUM(Way)
    // The box's two controls that take the focus.
    enum class Control { OKButton, Address };
    Q_ENUM(Control)

private slots:
    void init();
    void cleanup();

    void showsItsTexts();
    void iconIsTheDrawnPicture_data();
    void iconIsTheDrawnPicture();
    void enterCloses_data();
    void enterCloses();
    void focusIsFramedOnTheFocusedControlOnly();
    void pointerOverAddressAndPanel();
    void addressReadsOnEveryColourScheme_data();
    void addressReadsOnEveryColourScheme();
    void keyboardLeavesAddressColour();
    void addressOpensInTheBrowser_data();
    void addressOpensInTheBrowser();
    void pressOnAddressReleasedOffItOpensNothing();
    void failedOpenLeavesDialogOpen();
    void screenReaderSeesDialogTextsAndLink();

private:
    QColor addressColour() const { return about->address->palette().color(QPalette::WindowText); }
    [[nodiscard]] bool showBox();

    std::unique_ptr<TAboutBox> box;
    std::optional<AboutBoxParts> about; // the box's components
    BrowserStandIn browser;
};

void AboutBoxTest::init()
{
    box = std::make_unique<TAboutBox>();
    about.emplace(box.get());
    browser.opened.clear();
}

void AboutBoxTest::cleanup()
{
    QDesktopServices::unsetUrlHandler(addressScheme());
    about.reset();
    box.reset();
}

// Shows the box and waits until it is the active window; a test goes on
// only when it is (QVERIFY(showBox())).
bool AboutBoxTest::showBox()
{
    box->show();
    box->activateWindow();
    return QTest::qWaitForWindowActive(box.get(), windowActiveWithinMs);
}

void AboutBoxTest::showsItsTexts()
{
    QVERIFY(!box->isVisible());
    QCOMPARE(box->windowTitle(), QString("About the Ovrik Sound file size calculator"));
    QCOMPARE(about->productName->text(), QString("Ovrik Sound file size calculator"));
    QCOMPARE(about->version->text(), QString("Version 1.0"));
    // The maker's line and address are the build's settings.
    QCOMPARE(about->notice->text(), QString::fromUtf8(SOUNDSIZE_MAKER_NOTICE));
    QCOMPARE(about->address->text(), makerAddress());
    QCOMPARE(about->okButton->text(), QString("OK"));
    QVERIFY(about->okButton->isDefault());
    QCOMPARE(about->icon->pixmap().deviceIndependentSize(), QSizeF(32, 32));
    QVERIFY(!box->windowIcon().isNull());
    // Crisp on a screen scaled by two: the 32-pixel picture has 64 pixels.
    QVERIFY(box->windowIcon().availableSizes().contains(QSize(64, 64)));

    // Every text is shown whole with the desktop's font.
    for (QLabel *label : about->texts()) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
        QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(label->text()));
    }
}

void AboutBoxTest::iconIsTheDrawnPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("16") << "soundsize-16-256.png";
    QTest::newRow("32") << "soundsize-32-256.png";
    QTest::newRow("48") << "soundsize-48-256.png";
    QTest::newRow("64") << "soundsize-64.png";
}

void AboutBoxTest::iconIsTheDrawnPicture()
{
    // The windows' icon is compiled in from the PNGs: each size shows the
    // same pixels, colours and transparency as its file, the right way up.
    // Compared premultiplied, as a pixmap holds them, at one device pixel
    // per pixel whatever the screen's scaling.
    QFETCH(QString, file);
    const QImage drawn = QImage(QStringLiteral(SOUNDSIZE_SOURCE_DIR "/resources/icons/") + file)
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!drawn.isNull());
    const QImage shown =
        box->windowIcon().pixmap(drawn.size(), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.size(), drawn.size());
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            QVERIFY2(shown.pixel(x, y) == drawn.pixel(x, y), qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
}

void AboutBoxTest::enterCloses_data()
{
    QTest::addColumn<Control>("focused");
    QTest::newRow("on OK") << Control::OKButton;
    QTest::newRow("on the address") << Control::Address;
}

void AboutBoxTest::enterCloses()
{
    QFETCH(Control, focused);
    QVERIFY(showBox());
    QWidget *target = focused == Control::OKButton ? static_cast<QWidget *>(about->okButton) : about->address;
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QVERIFY(!box->isVisible());
    QCOMPARE(box->result(), int(QDialog::Accepted));
}

void AboutBoxTest::focusIsFramedOnTheFocusedControlOnly()
{
    // A caption and a text colour of their own, so that a frame in the
    // other one, or in the bevel's colours, shows as no frame at all.
    QPalette colours = box->palette();
    colours.setColor(QPalette::ButtonText, QColor(160, 0, 0));
    colours.setColor(QPalette::WindowText, QColor(0, 0, 160));
    box->setPalette(colours);
    QVERIFY(showBox());
    auto *ok = about->okButton;
    auto *address = about->address;
    const QColor caption = ok->palette().color(QPalette::ButtonText);
    // Inside the bevel of the styles' buttons, four pixels deep; right
    // around the address.
    const QRect insideBevel = ok->rect().adjusted(4, 4, -4, -4);
    const QRect bevel = ok->rect();
    const QRect aroundAddress = address->rect();
    const double framed = 0.25;
    const double unframed = 0.1;

    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY2(outlineShare(ok, insideBevel, caption) >= framed, "no frame inside OK's bevel");
    QVERIFY2(outlineShare(ok, bevel, caption) < unframed, "a frame on OK's bevel");
    QVERIFY2(outlineShare(address, aroundAddress, addressColour()) < unframed, "a frame around the unfocused address");

    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), address);
    QVERIFY2(outlineShare(address, aroundAddress, addressColour()) >= framed, "no frame around the address");
    QVERIFY2(outlineShare(ok, insideBevel, caption) < unframed, "OK's frame left after the focus went");

    // The frame follows the address's colour as the pointer changes it.
    QVERIFY(hover(address, address->rect().center()));
    QTRY_COMPARE(addressColour(), QColor(0, 0, 255));
    QVERIFY2(outlineShare(address, aroundAddress, QColor(0, 0, 255)) >= framed, "the frame not in the address's blue");
}

void AboutBoxTest::pointerOverAddressAndPanel()
{
    QVERIFY(showBox());
    auto *address = about->address;
    auto *panel = about->panel;
    const QColor normal = addressColour();
    QVERIFY(normal != QColor(0, 0, 255));
    const Qt::CursorShape panelCursor = panel->cursor().shape();

    QVERIFY(hover(address, address->rect().center()));
    QTRY_COMPARE(addressColour(), QColor(0, 0, 255));
    QCOMPARE(address->cursor().shape(), Qt::PointingHandCursor);

    QVERIFY(hover(panel, QPoint(5, 5)));
    QTRY_COMPARE(addressColour(), QColor(0, 0, 0));
    QCOMPARE(address->cursor().shape(), Qt::PointingHandCursor); // left as it was
    QCOMPARE(panel->cursor().shape(), panelCursor);

    // Leaving the label straight onto OK keeps it blue, and the colour
    // carries over to the next showing.
    QVERIFY(hover(address, address->rect().center()));
    QVERIFY(hover(about->okButton, about->okButton->rect().center()));
    QTRY_COMPARE(addressColour(), QColor(0, 0, 255));
    box->hide();
    QVERIFY(showBox());
    QCOMPARE(addressColour(), QColor(0, 0, 255));
}

void AboutBoxTest::addressReadsOnEveryColourScheme_data()
{
    QTest::addColumn<QPalette>("scheme");
    QTest::addColumn<QColor>("blue");
    QTest::addColumn<QColor>("black");
    // The scheme switched to while the box is open, and the black there.
    QTest::addColumn<QPalette>("nextScheme");
    QTest::addColumn<QColor>("nextBlack");

    QPalette light;
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, QColor(0, 0, 0));
    light.setColor(QPalette::Link, QColor(0, 0, 255));

    // A dark scheme: pure blue reads at 1.9:1 there, black at 1.3:1.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(49, 54, 59));
    dark.setColor(QPalette::WindowText, QColor(252, 252, 252));
    dark.setColor(QPalette::Link, QColor(100, 180, 255));

    // Breeze Dark's own link colour reads at only 4.0:1 on its window: it is
    // lightened just enough, keeping its hue.
    QPalette dimLink = dark;
    dimLink.setColor(QPalette::Link, QColor(29, 153, 243));

    QTest::newRow("light: as designed") << light << QColor(0, 0, 255) << QColor(0, 0, 0) << dark
                                        << QColor(252, 252, 252);
    QTest::newRow("dark: the scheme's link and text") << dark << QColor(100, 180, 255) << QColor(252, 252, 252)
                                                      << light << QColor(0, 0, 0);
    QTest::newRow("dark with a dim link: the link lightened") << dimLink << QColor() << QColor(252, 252, 252)
                                                              << light << QColor(0, 0, 0);
}

void AboutBoxTest::addressReadsOnEveryColourScheme()
{
    QFETCH(QPalette, scheme);
    QFETCH(QColor, blue);
    QFETCH(QColor, black);
    QFETCH(QPalette, nextScheme);
    QFETCH(QColor, nextBlack);
    const QPalette previous = QApplication::palette();
    auto restore = qScopeGuard([&] { QApplication::setPalette(previous); });
    QApplication::setPalette(scheme);
    QVERIFY(showBox());
    auto *address = about->address;
    const QColor panel = about->panel->palette().color(QPalette::Window);

    QVERIFY(hover(address, address->rect().center()));
    if (blue.isValid()) {
        QTRY_COMPARE(addressColour(), blue);
    } else {
        const QColor link = scheme.color(QPalette::Link);
        QTRY_VERIFY(addressColour() != about->panel->palette().color(QPalette::WindowText));
        QVERIFY(addressColour().lightness() > link.lightness());
        QCOMPARE(addressColour().hue(), link.hue());
    }
    QVERIFY(contrastRatio(addressColour(), panel) >= 4.5);
    QVERIFY(hover(about->panel, QPoint(5, 5)));
    QTRY_COMPARE(addressColour(), black);
    QVERIFY(contrastRatio(addressColour(), panel) >= 4.5);

    // Switching the scheme while the box is open keeps the look legible.
    QVERIFY(addressColour() != nextBlack);
    QApplication::setPalette(nextScheme);
    QTRY_COMPARE(addressColour(), nextBlack);
    QVERIFY(contrastRatio(addressColour(), about->panel->palette().color(QPalette::Window)) >= 4.5);
}

void AboutBoxTest::keyboardLeavesAddressColour()
{
    QDesktopServices::setUrlHandler(addressScheme(), &browser, "openUrl");
    QVERIFY(showBox());
    auto *address = about->address;
    // Blue first: black is also how the address starts, before any pointer.
    QVERIFY(hover(address, address->rect().center()));
    QTRY_COMPARE(addressColour(), QColor(0, 0, 255));
    QVERIFY(hover(about->panel, QPoint(5, 5)));
    QTRY_COMPARE(addressColour(), QColor(0, 0, 0));

    // Tab to the address, open it with Space, close with Escape, reopen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), address);
    QCOMPARE(addressColour(), QColor(0, 0, 0));
    QTest::keyClick(address, Qt::Key_Space);
    QCOMPARE(browser.opened.size(), 1);
    QTest::keyClick(address, Qt::Key_Escape);
    QVERIFY(!box->isVisible());
    QVERIFY(showBox());
    QCOMPARE(addressColour(), QColor(0, 0, 0));
}

void AboutBoxTest::addressOpensInTheBrowser_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("a click") << Way::Click;
    QTest::newRow("Tab to it, then Space") << Way::TabThenSpace;
    QTest::newRow("the screen reader's press") << Way::ScreenReaderPress;
}

void AboutBoxTest::addressOpensInTheBrowser()
{
    QFETCH(Way, way);
    QDesktopServices::setUrlHandler(addressScheme(), &browser, "openUrl");
    QVERIFY(showBox());
    auto *address = about->address;
    switch (way) {
    case Way::Click:
        QTest::mouseClick(address, Qt::LeftButton);
        break;
    case Way::TabThenSpace:
        QCOMPARE(QApplication::focusWidget(), about->okButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), address);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        break;
    case Way::ScreenReaderPress: {
        // Following the link from the screen reader opens it as a click does.
        QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(address)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        break;
    }
    }
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(makerAddress())});
    QVERIFY(box->isVisible());
}

void AboutBoxTest::pressOnAddressReleasedOffItOpensNothing()
{
    // A change of mind.
    QDesktopServices::setUrlHandler(addressScheme(), &browser, "openUrl");
    QVERIFY(showBox());
    auto *address = about->address;
    QTest::mousePress(address, Qt::LeftButton, {}, address->rect().center());
    QTest::mouseRelease(address, Qt::LeftButton, {}, address->rect().bottomRight() + QPoint(6, 6));
    QVERIFY(browser.opened.isEmpty());
    QVERIFY(box->isVisible());
}

void AboutBoxTest::failedOpenLeavesDialogOpen()
{
    // A browser that cannot take the address: Qt asks the handler, finds no
    // way to hand it over and reports the open as failed, which it says in
    // this warning (the test fails if it is not given).
    QObject unreachableBrowser;
    unreachableBrowser.setObjectName("unreachable browser");
    QDesktopServices::setUrlHandler(addressScheme(), &unreachableBrowser, "openUrl");
    auto forget = qScopeGuard([] { QDesktopServices::unsetUrlHandler(addressScheme()); });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("invokeMethod: No such method QObject::openUrl\\(QUrl\\)"));

    // Shown as the program shows it, in its own modal loop: a failure that
    // closed the box would end the loop. The test ends the loop itself,
    // with an answer of its own, whatever happens inside.
    const int closedByTheTest = 2;
    bool openAfterFailure = false;
    QTimer::singleShot(0, box.get(), [&] {
        auto close = qScopeGuard([&] { box->done(closedByTheTest); });
        box->activateWindow();
        if (!QTest::qWaitForWindowActive(box.get(), windowActiveWithinMs))
            return;
        QTest::mouseClick(about->address, Qt::LeftButton);
        QApplication::processEvents();
        openAfterFailure = box->isVisible() && QApplication::activeModalWidget() == box.get();
    });
    const int answer = box->exec();
    QVERIFY(openAfterFailure);
    QCOMPARE(answer, closedByTheTest);
}

void AboutBoxTest::screenReaderSeesDialogTextsAndLink()
{
    QVERIFY(showBox());
    QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(box.get());
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QCOMPARE(dialog->text(QAccessible::Name), QString("About the Ovrik Sound file size calculator"));
    QVERIFY(dialog->state().active);

    // Screen readers read a dialog out by its labels of three words or more.
    QCOMPARE(QAccessible::queryAccessibleInterface(about->version)->text(QAccessible::Name),
             QString("Program version 1.0"));

    // The address is a link that says where it goes; following it is in
    // addressOpensInTheBrowser.
    QAccessibleInterface *address = QAccessible::queryAccessibleInterface(about->address);
    QCOMPARE(address->role(), QAccessible::Link);
    QCOMPARE(address->text(QAccessible::Name), makerAddress());
    QVERIFY(address->text(QAccessible::Description).contains("web browser"));
    QVERIFY(address->state().focusable);
}

QTEST_MAIN(AboutBoxTest)
#include "tst_about_box.moc"
