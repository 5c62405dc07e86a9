#pragma once

#include "ui/BoundedTextInterface.h"

#include <QAccessibleWidget>

class QLineEdit;

// A line edit as Qt exposes it to assistive technology (an editable text,
// its value the text, its selection and cursor, editable through the
// interface), but with a text interface that answers at every offset (see
// BoundedTextInterface). Qt's own interface for a line edit is private to
// Qt, so this says again what it says, through QLineEdit's public API.
class LineEditAccessible : public QAccessibleWidget, public BoundedTextInterface, public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit *edit);

    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void addSelection(int startOffset, int endOffset) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
    int cursorPosition() const override;
    QRect characterRect(int offset) const override;
    int selectionCount() const override;
    int offsetAtPoint(const QPoint &point) const override;
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    QString text(int startOffset, int endOffset) const override;
    void removeSelection(int selectionIndex) override;
    void setCursorPosition(int position) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int characterCount() const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    QLineEdit *edit() const;
    // What the interface reads: nothing of a hidden text.
    QString readable() const;
};
