#include "ui/Unit2.h"

#include "MakerInfo.h"
#include "ui/DesignScale.h"
#include "ui/LegibleColour.h"
#include "ui/ProgramIcon.h"
#include "ui/ScreenPlacement.h"
#include "ui_Unit2.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(programIcon());
    ui->ProgramIcon->setPixmap(programIcon().pixmap(32, 32));

    ui->Copyright->setText(QString::fromUtf8(SOUNDSIZE_MAKER_NOTICE));
    ui->Comments->setText(QString::fromUtf8(SOUNDSIZE_MAKER_ADDRESS));
    ui->Comments->setAccessibleName(ui->Comments->text());
    ui->Version->setText(QStringLiteral("Version " SOUNDSIZE_SHOWN_VERSION));
    // A screen reader passes over a two-word label such as "Version 1.0"
    // when it reads the dialog out on opening; one more word keeps it heard.
    ui->Version->setAccessibleName(QStringLiteral("Program ") + ui->Version->text().toLower());
    scaleDesign(this, fittingScale(this));
    fitAutoSizeLabels(this);
    setFixedSize(size());

    ui->OKButton->setFocus();

    // A screen reader following the address.
    connect(ui->Comments, &QLabel::linkActivated, this, &TAboutBox::browse);
    ui->Panel1->installEventFilter(this);
    ui->Comments->installEventFilter(this);
    centreOnScreenOnceFramed(this);
}

TAboutBox::~TAboutBox() = default;

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Panel1 && event->type() == QEvent::MouseMove) {
        black();
    } else if (watched == ui->Comments) {
        switch (event->type()) {
        case QEvent::MouseMove:
            blue();
            break;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && ui->Comments->rect().contains(mouse->position().toPoint()))
                browse();
            break;
        }
        case QEvent::KeyPress:
            // Reached with Tab, Space opens it as a click would.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
                browse();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::changeEvent(QEvent *event)
{
    // A new colour scheme: the address keeps its look in the new colours.
    if (event->type() == QEvent::PaletteChange)
        showAddressLook();
    QDialog::changeEvent(event);
}

void TAboutBox::showAddressLook()
{
    // The panel takes the dialog's colours, which are new already while a
    // change of scheme is still on its way to the panel.
    const QPalette normal = palette();
    const QColor panel = normal.color(QPalette::Window);
    QColor colour = normal.color(QPalette::WindowText);
    // Pure blue and black as designed, where they read on the panel; on a
    // dark scheme the scheme's own link and text colours stand in.
    if (addressLook == AddressLook::Blue)
        colour = legibleColour(QColor(0, 0, 255), panel, {normal.color(QPalette::Link)});
    else if (addressLook == AddressLook::Black)
        colour = legibleColour(QColor(0, 0, 0), panel, {colour});
    QPalette shown = ui->Comments->palette();
    shown.setColor(QPalette::WindowText, colour);
    ui->Comments->setPalette(shown);
}

void TAboutBox::blue()
{
    addressLook = AddressLook::Blue;
    showAddressLook();
    ui->Comments->setCursor(Qt::PointingHandCursor);
}

void TAboutBox::black()
{
    addressLook = AddressLook::Black;
    showAddressLook();
}

void TAboutBox::browse()
{
    // No shell and no command line: the desktop hands the address to the
    // browser. A failure shows nothing and leaves the dialog open.
    QDesktopServices::openUrl(QUrl(ui->Comments->text()));
}
