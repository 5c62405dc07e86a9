#include "ui/Unit2.h"

#include "MakerInfo.h"
#include "ui/DesignScale.h"
#include "ui/ProgramIcon.h"
#include "ui/ScreenPlacement.h"
#include "ui_Unit2.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(programIcon());
    ui->ProgramIcon->setPixmap(programIcon().pixmap(32, 32));

    ui->Copyright->setText(QString::fromUtf8(SOUNDSIZE_MAKER_NOTICE));
    ui->Comments->setText(QString::fromUtf8(SOUNDSIZE_MAKER_ADDRESS));
    ui->Comments->setAccessibleName(ui->Comments->text());
    scaleDesign(this, fittingScale(this));
    fitAutoSizeLabels(this);
    setFixedSize(size());

    // The dialog opens on OK, so the address keeps its normal colour until
    // the pointer or Tab reaches it.
    ui->OKButton->setFocus();

    ui->Panel1->installEventFilter(this);
    ui->Comments->installEventFilter(this);
    centreOnScreen(this);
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
        case QEvent::FocusIn:
            // Reached with Tab: shown as under the pointer, and Space opens it.
            blue();
            break;
        case QEvent::KeyPress:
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

void TAboutBox::setAddressColour(const QColor &colour)
{
    QPalette palette = ui->Comments->palette();
    palette.setColor(QPalette::WindowText, colour);
    ui->Comments->setPalette(palette);
}

void TAboutBox::blue()
{
    setAddressColour(QColor(0, 0, 255));
    ui->Comments->setCursor(Qt::PointingHandCursor);
}

void TAboutBox::black()
{
    setAddressColour(QColor(0, 0, 0));
}

void TAboutBox::browse()
{
    // No shell and no command line: the desktop hands the address to the
    // browser. A failure shows nothing and leaves the dialog open.
    QDesktopServices::openUrl(QUrl(ui->Comments->text()));
}
