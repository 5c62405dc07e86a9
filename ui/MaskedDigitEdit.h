#pragma once

#include <QLineEdit>

// A field of five places, each an optional digit, shown as "_" while empty.
// Typing writes over the place at the cursor and moves on; typing over a
// selection first empties the selected places and writes at the first.
// Delete and Backspace empty places without moving the others. Qt's own
// input mask ("99999;_") also writes over in place, but takes the digits of
// every script, keeps undo, and closes up the empty places in text().
class MaskedDigitEdit : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int places = 5;
    static constexpr QChar emptyPlace = u'_';

    explicit MaskedDigitEdit(QWidget *parent = nullptr);

    // The text as the program reads it: empty places at the start are left
    // out and any other empty place reads as a space, so "44_00" reads
    // "44 00" and "___41" reads "41".
    QString fieldText() const;
    // Puts a text into the field right-aligned: "1" shows as "____1".
    void setFieldText(const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Empties the selected places in `shown`; returns where typing goes on.
    int emptySelection(QString &shown) const;
    void typeText(const QString &typed);
    void emptyPlaces(bool backward);
    void cutSelection();
    void showPlaces(const QString &shown, int cursor);

    bool enteredBefore = false;
};
