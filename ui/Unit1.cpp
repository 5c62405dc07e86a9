#include "ui/Unit1.h"

#include "core/sound_size.h"
#include "ui/ByteCountText.h"
#include "ui/DesignScale.h"
#include "ui/LocaleSeparator.h"
#include "ui/ProgramIcon.h"
#include "ui/ScreenPlacement.h"
#include "ui/Unit2.h"
#include "ui/WindowAccessible.h"
#include "ui_Unit1.h"

#include <QEvent>
#include <QLocale>

#include <cstdint>
#include <utility>

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , decimalSeparator(localeDecimalSeparator().toStdString())
{
    exposePlainWindowsAsWindows();
    followRegionalSettings();
    ui->setupUi(this);
    scaleDesign(this, fittingScale(this));

    // A fixed window with a system menu and a minimise box, no maximise box;
    // on Windows with the thin border of a window that cannot be resized,
    // rather than a sizing border that only refuses to move.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    setWindowIcon(programIcon());

    showResultAsDisplay();
    ui->Panel5->announceReading();
    connectInputs();
    centreOnScreenOnceFramed(this);
}

TForm1::~TForm1() = default;

void TForm1::setAboutBox(TAboutBox *box)
{
    aboutBox = box;
}

void TForm1::connectInputs()
{
    // A radio button counts as clicked when it becomes checked, whether by
    // the mouse, Space or the arrow keys.
    for (QRadioButton *button : {ui->stereo, ui->RadioButton3, ui->f1, ui->f2, ui->f3, ui->f4, ui->f5, ui->f6,
                                 ui->f7, ui->b1, ui->b2, ui->b3, ui->b4}) {
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                calculate();
        });
    }
    connect(ui->MaskEdit1, &QLineEdit::textChanged, this, &TForm1::calculate);
    connect(ui->minutes, &StepSpinBox::changed, this, &TForm1::calculate);
    connect(ui->seconds, &StepSpinBox::changed, this, &TForm1::calculate);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
}

void TForm1::BitBtn1Click()
{
    // Modal: the calculator takes no input until the box is closed. The
    // box's answer means nothing here.
    if (aboutBox)
        aboutBox->exec();
}

bool TForm1::focusNextPrevChild(bool next)
{
    // Tab enters a group of choices at its checked button, as on other
    // desktops, and leaves it at once; Qt would stop at the group's first
    // button. Choosing the stop here, rather than moving on from where Qt
    // stopped, gives the focus (and a screen reader) only the one button.
    QWidget *const current = focusWidget();
    if (!current)
        return QWidget::focusNextPrevChild(next);
    const auto sameGroup = [](const QWidget *one, const QWidget *other) {
        return qobject_cast<const QRadioButton *>(one) && qobject_cast<const QRadioButton *>(other)
               && one->parentWidget() == other->parentWidget();
    };
    for (QWidget *candidate = current;;) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate == current)
            return false;
        if (!isAncestorOf(candidate) || !candidate->isVisibleTo(this) || !candidate->isEnabled()
            || !(candidate->focusPolicy() & Qt::TabFocus) || candidate->focusProxy() || sameGroup(candidate, current))
            continue;
        if (auto *button = qobject_cast<QRadioButton *>(candidate))
            for (QRadioButton *sibling : button->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
                if (sibling->isChecked())
                    candidate = sibling;
        candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        decimalSeparator = localeDecimalSeparator().toStdString();
    else if (event->type() == QEvent::PaletteChange)
        showResultAsDisplay();
    QWidget::changeEvent(event);
}

void TForm1::showResultAsDisplay()
{
    // Read-only on the button-face colour of whatever colour scheme is on.
    QPalette display = ui->Edit1->palette();
    display.setColor(QPalette::Base, palette().color(QPalette::Button));
    ui->Edit1->setPalette(display);
}

void TForm1::calculate()
{
    stored.channels = ui->stereo->isChecked() ? 2 : 1;

    const std::pair<const QRadioButton *, double> frequencyPresets[] = {
        {ui->f1, 48000}, {ui->f2, 44100}, {ui->f3, 32000}, {ui->f4, 22000}, {ui->f5, 11000}, {ui->f6, 8000}};
    for (const auto &[button, preset] : frequencyPresets)
        if (button->isChecked())
            stored.frequency = preset;

    if (ui->f7->isChecked()) {
        ui->MaskEdit1->setEnabled(true);
        if (const auto entered = core::readFrequency(ui->MaskEdit1->fieldText().toStdString(), decimalSeparator)) {
            stored.frequency = *entered;
        } else {
            // An unreadable entry becomes 1 Hz. Setting the field runs this
            // handler again, nested, which reads the "1" and shows its result.
            ui->MaskEdit1->setFieldText(QStringLiteral("1"));
            stored.frequency = 1;
        }
    } else {
        // Greyed out, the entry keeps its digits for when it is chosen again.
        ui->MaskEdit1->setEnabled(false);
    }

    const std::pair<const QRadioButton *, double> bitDepths[] = {
        {ui->b1, 24}, {ui->b2, 16}, {ui->b3, 8}, {ui->b4, 4}};
    for (const auto &[button, depth] : bitDepths)
        if (button->isChecked())
            stored.bits = depth;

    const std::int32_t durationSeconds = ui->minutes->value() * 60 + ui->seconds->value();
    const core::SizeResult result = core::computeSize(durationSeconds, stored.frequency, stored.channels, stored.bits);
    stored.size = result.size;

    ui->Panel5->setText(QString::fromUtf8(result.unit.data(), static_cast<qsizetype>(result.unit.size())));
    ui->Edit1->setText(QString::fromStdString(core::formatSize(stored.size, decimalSeparator)));
    ui->Panel5->announceReading();

    // Beyond the rounded figure: the exact count of bytes, on demand.
    const QString exact = byteCountText(
        core::sampleBytes(durationSeconds, stored.frequency, stored.channels, stored.bits), QLocale::system());
    ui->Edit1->setToolTip(exact);
    ui->Edit1->setAccessibleDescription(exact);
}
