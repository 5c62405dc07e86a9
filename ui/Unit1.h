#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class TAboutBox;

namespace Ui {
class TForm1;
}

// The calculator window: every input of the calculation and its result,
// recalculated on each change of any input.
//
// Its components keep their designed names (Unit1.ui), so that the design
// and this code can be read side by side:
//
//   Panel4, GroupBox1       the duration: `minutes` and `seconds` spin boxes,
//                           labelled by Label1 "Мин" and Label2 "Сек"
//   Panel1, RadioGroup2     the channels: `stereo`, and RadioButton3 = mono
//   Panel3, RadioGroup1     the frequency: f1…f6 the presets 48000, 44100,
//                           32000, 22000, 11000, 8000 Hz; f7 "Нестанд.", the
//                           free entry, whose five-place field is MaskEdit1
//   Panel2, RadioGroup3     the bit depth: b1…b4 = 24, 16, 8, 4 bits
//   Label3, Panel5, Edit1   "Размер:", the unit caption (Panel5) and the
//                           read-only result box (Edit1) inside it
//   BitBtn1                 "?": opens the About box
//
// The radio buttons of a group are siblings on their panel (PanelN), which
// makes them exclusive; the RadioGroupN frames only draw the titled frame.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The About box that "?" shows, given by whoever makes the window: the
    // program's is a child of the window, made just after it. The window
    // does not own it; without one, "?" does nothing.
    void setAboutBox(TAboutBox *box);

public slots:
    // The one recalculation handler: reads every control afresh, whichever
    // input changed, and writes the unit caption and the result back.
    void calculate();
    // The "?" button: shows the About box it was given, if any.
    void BitBtn1Click();

protected:
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    void connectInputs();
    void showResultAsDisplay();

    std::unique_ptr<Ui::TForm1> ui;
    // Emptied should the box go first.
    QPointer<TAboutBox> aboutBox;
    // The locale's decimal separator, in UTF-8 as the arithmetic takes it.
    std::string decimalSeparator;

    // The last recalculation's inputs and result, kept until the next one.
    // Grouped so that `size` does not hide QWidget::size().
    struct Quantities {
        double frequency = 0;
        double channels = 0;
        double bits = 0;
        double size = 0;
    } stored;
};
