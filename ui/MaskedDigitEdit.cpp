#include "ui/MaskedDigitEdit.h"

#include "ui/TextFieldAccessible.h"
#include "ui/TypedText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

MaskedDigitEdit::MaskedDigitEdit(QWidget *parent)
    : QLineEdit(parent)
{
    exposeTextFieldsSafely();
    setAcceptDrops(false);
    setDragEnabled(false);
    setInputMethodHints(Qt::ImhDigitsOnly);
    setText(QString(places, emptyPlace));
}

QString MaskedDigitEdit::fieldText() const
{
    QString shown = text();
    qsizetype start = 0;
    while (start < shown.size() && shown.at(start) == emptyPlace)
        ++start;
    return shown.mid(start).replace(emptyPlace, u' ');
}

void MaskedDigitEdit::setFieldText(const QString &text)
{
    QString shown = text.left(places);
    for (QChar &c : shown)
        if (!c.isDigit())
            c = emptyPlace;
    setText(shown.rightJustified(places, emptyPlace));
}

void MaskedDigitEdit::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->matches(QKeySequence::Paste)) {
        typeText(QApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cutSelection();
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        emptyPlaces(event->key() == Qt::Key_Backspace);
        return;
    }
    // Edits that would shift the places or bring back an earlier text.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)
        || event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine)
        || event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord))
        return;
    if (typesText(event)) {
        typeText(event->text());
        return;
    }
    // Cursor movement, selection, copy, and keys that belong to the window.
    event->ignore();
    QLineEdit::keyPressEvent(event);
}

void MaskedDigitEdit::inputMethodEvent(QInputMethodEvent *event)
{
    event->accept();
    if (!event->commitString().isEmpty())
        typeText(event->commitString());
}

void MaskedDigitEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The standard menu edits the text past the places; the keys do it all.
    event->accept();
}

void MaskedDigitEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void MaskedDigitEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // Middle-click would paste the X11 selection past the places.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

int MaskedDigitEdit::emptySelection(QString &shown) const
{
    if (!hasSelectedText())
        return cursorPosition();
    for (int i = selectionStart(); i < selectionEnd(); ++i)
        shown[i] = emptyPlace;
    return selectionStart();
}

void MaskedDigitEdit::typeText(const QString &typed)
{
    QString shown = text();
    int cursor = emptySelection(shown);
    bool refused = false;
    for (QChar c : typed) {
        if (c.isDigit() && c.unicode() < 128 && cursor < places)
            shown[cursor++] = c;
        else
            refused = true;
    }
    if (refused)
        QApplication::beep();
    showPlaces(shown, cursor);
}

void MaskedDigitEdit::emptyPlaces(bool backward)
{
    QString shown = text();
    int cursor = cursorPosition();
    if (hasSelectedText()) {
        cursor = emptySelection(shown);
    } else if (backward) {
        if (cursor == 0)
            return;
        shown[--cursor] = emptyPlace;
    } else {
        if (cursor >= places)
            return;
        shown[cursor] = emptyPlace;
    }
    showPlaces(shown, cursor);
}

void MaskedDigitEdit::cutSelection()
{
    if (!hasSelectedText())
        return;
    copy();
    emptyPlaces(false);
}

void MaskedDigitEdit::showPlaces(const QString &shown, int cursor)
{
    if (shown != text())
        setText(shown);
    // Setting the text runs the change handler, which may have put another
    // text in; the cursor is placed only when ours is still there.
    if (text() == shown)
        setCursorPosition(cursor);
}

void MaskedDigitEdit::focusInEvent(QFocusEvent *event)
{
    // Entered again, the cursor is where it was left; entered for the first
    // time, at the first place, whatever text the field was given.
    const int cursor = enteredBefore ? cursorPosition() : 0;
    enteredBefore = true;
    QLineEdit::focusInEvent(event);
    // Qt selected the whole text on Tab, so that the first key typed would
    // replace it all; putting the cursor back drops that selection.
    setCursorPosition(cursor);
}
