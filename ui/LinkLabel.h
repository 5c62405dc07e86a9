#pragma once

#include <QLabel>

// A label that stands for a web address. To assistive technology it is a
// link, which screen readers announce as one and can follow: their press
// action emits linkActivated() with the label's text, as a click on a link
// in rich text would. What opens the address is connected to that signal.
// Reached with Tab, it shows the focus as a dotted frame around its text.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
