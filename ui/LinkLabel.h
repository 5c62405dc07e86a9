#pragma once

#include <QLabel>

// A label that stands for a web address. To assistive technology it is a
// link, which screen readers announce as one and can follow: their press
// action emits linkActivated() with the label's text, as a click on a link
// in rich text would. What opens the address is connected to that signal.
// Reached with Tab, it shows the focus as a dotted frame around its text.
//
// It takes the Tab focus from the first time it shows, in its place among
// its window's controls in the order they were made. Qt draws the text of a
// label that can take the focus from a text document of the label's own,
// with the code of rich text behind it: a dialog made hidden at start-up
// would load all of that for a box that may never open.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
