#pragma once

#include <QWidget>

#include <memory>
#include <string>

namespace Ui {
class TForm1;
}

// The calculator window: every input of the calculation and its result,
// recalculated on each change of any input.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

public slots:
    // The one recalculation handler: reads every control afresh, whichever
    // input changed, and writes the unit caption and the result back.
    void calculate();
    // The "?" button: shows the About box.
    void BitBtn1Click();

protected:
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    void connectInputs();
    void showResultAsDisplay();

    std::unique_ptr<Ui::TForm1> ui;
    // The locale's, in UTF-8 as the arithmetic takes it.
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

// The program's calculator window, created at start-up.
extern TForm1 *Form1;
