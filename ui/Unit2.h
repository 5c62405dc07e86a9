#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutBox;
}

// The About box: the program's name, version and maker, and the maker's
// web address as a link that turns blue under the pointer and opens in the
// user's browser.
//
// Its components keep their designed names (Unit2.ui):
//
//   Panel1        the sunken panel behind the texts; the pointer over it
//                 turns the address black again
//   ProgramIcon   the program's icon
//   ProductName   "Ovrik Sound file size calculator"
//   Version       "Version 1.0"
//   Copyright     the maker's notice line
//   Comments      the maker's web address, the link
//   OKButton      "OK", the default button: Enter closes the box
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

public slots:
    // The pointer moved over the address: blue, with the pointing hand.
    void blue();
    // The pointer moved over the panel: the address turns black again; its
    // cursor is left alone, since the hand shows only over the address.
    void black();
    // The address was clicked: hand it to the user's browser.
    void browse();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showAddressLook();

    std::unique_ptr<Ui::TAboutBox> ui;
    // Set by the pointer alone, and kept from one showing to the next.
    enum class AddressLook { Normal, Blue, Black } addressLook = AddressLook::Normal;
};
