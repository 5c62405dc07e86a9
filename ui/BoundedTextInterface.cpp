#include "ui/BoundedTextInterface.h"

namespace {

QString noItem(int *startOffset, int *endOffset)
{
    *startOffset = *endOffset = -1;
    return {};
}

} // namespace

int BoundedTextInterface::resolved(int offset) const
{
    const int length = characterCount();
    if (offset == -2)
        offset = cursorPosition();
    else if (offset == -1)
        offset = length;
    return offset >= 0 && offset <= length ? offset : -1;
}

QString BoundedTextInterface::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int *startOffset, int *endOffset) const
{
    offset = resolved(offset);
    if (offset < 0)
        return noItem(startOffset, endOffset);
    const QString item = QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    // Qt walks past the start when no item ends before the offset, and
    // gives the start as -1 and the end as 0: there is none.
    if (*startOffset < 0 || *endOffset < 0)
        return noItem(startOffset, endOffset);
    return item;
}

QString BoundedTextInterface::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int *startOffset, int *endOffset) const
{
    offset = resolved(offset);
    if (offset < 0)
        return noItem(startOffset, endOffset);
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString BoundedTextInterface::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int *startOffset, int *endOffset) const
{
    offset = resolved(offset);
    if (offset < 0)
        return noItem(startOffset, endOffset);
    // Qt's walk never ends from the end of the text for these two (above):
    // the item there is the one the last character belongs to.
    const bool walksForward = boundaryType == QAccessible::WordBoundary || boundaryType == QAccessible::SentenceBoundary;
    if (walksForward && offset > 0 && offset == characterCount())
        --offset;
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}
