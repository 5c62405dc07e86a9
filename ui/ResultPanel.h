#pragma once

#include <QLabel>

class QLineEdit;

// A panel that holds a read-only display and shows, as its own caption to
// the right of it, the unit of the number in the display.
//
// To a screen reader the two are one reading: the display's text is the
// number followed by the unit ("30,2810668945313 МБ"), and the panel is a
// plain pane with no name of its own, so that the unit is not announced as
// a separate label before the number.
class ResultPanel : public QLabel
{
    Q_OBJECT

public:
    explicit ResultPanel(QWidget *parent = nullptr);

    // The display it holds, if any.
    QLineEdit *display() const;
    // The display's number and the unit, as a screen reader reads them.
    QString reading() const;
    // Tells assistive technology of a new number or unit; call after
    // changing either.
    void announceReading();

private:
    QString announced;
};
