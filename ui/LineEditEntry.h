#pragma once

#include <QLineEdit>

// Qt selects a line edit's whole text when Tab reaches it, so that the
// first key typed replaces everything. These fields keep the cursor where
// it stood and select nothing; call after QLineEdit::focusInEvent with the
// cursor position from before it.
inline void enterWithoutSelecting(QLineEdit *edit, int cursorBefore)
{
    if (edit->hasSelectedText())
        edit->deselect();
    edit->setCursorPosition(cursorBefore);
}
