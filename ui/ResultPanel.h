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
//
// The display's tooltip, the exact size, is shown by the keyboard too: below
// the display while it has the focus, from Tab or a click, until the focus
// leaves it or Escape hides it. Under the pointer it stays while the pointer
// rests there instead of expiring, and Escape hides it too. A new tooltip
// while shown replaces the one shown.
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

protected:
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the tooltip on the screen is the display's, shown from here.
    bool showsExactSize() const;
    void showExactSize(const QPoint &at);
    // Below the display, if it has the focus once the event being handled
    // is through: Qt's tooltip handles it after this panel.
    void showBelowOnceThrough();

    QString announced;
    // The display's tooltip as last shown from here, and where, for
    // telling it on the screen and showing a new one in its place.
    QString tipShown;
    QPoint tipPlace;
};
