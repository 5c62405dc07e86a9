#pragma once

#include <QAccessibleInterface>

// A text interface whose questions about the text before, at and after an
// offset always return, at every offset a screen reader may give.
//
// Qt's default answers (QAccessibleTextInterface::textAtOffset and its two
// siblings, in Qt 6.4 and 6.8) walk a QTextBoundaryFinder forward until it
// reaches the text's length; asked for the word or the sentence at the very
// end, the walk starts there, the finder answers -1 for "no next boundary",
// -1 is below the length, and the loop never ends. Orca asks exactly that
// after End and Ctrl+Left, and the program spins for ever.
//
// Here the special offsets are resolved first (-2 the cursor, -1 the end),
// an offset outside the text gets no item, the word or sentence at the end
// is the one its last character belongs to, and where Qt finds no item
// before an offset but answers with half of one (-1 and 0) there is none;
// every other question keeps Qt's answer.
class BoundedTextInterface : public QAccessibleTextInterface
{
public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;

private:
    // The offset as a place in the text, or -1 where it is none.
    int resolved(int offset) const;
};
