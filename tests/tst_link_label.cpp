#include "ui/LinkLabel.h"

#include "widget_helpers.h"

#include <QtTest>

#include <QAccessible>
#include <QSignalSpy>

#include <memory>

// The link label alone, out of any window: a link to a screen reader,
// followed by its press action as a click on a link would be, taking the
// Tab focus from its first showing, and framed while it has the focus.
class LinkLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void isALinkNamedByItsAddress();
    void pressActionFollowsTheLink();
    void takesTheTabFocusFromItsFirstShowing();
    void drawnAsALabelThatTakesTheFocus();
    void framedWhileItHasTheFocus();

private:
    std::unique_ptr<LinkLabel> label;
};

void LinkLabelTest::init()
{
    label = std::make_unique<LinkLabel>();
    label->setText(QStringLiteral("https://example.org/"));
    label->setMargin(4); // room for the frame around the text
}

void LinkLabelTest::cleanup()
{
    label.reset();
}

void LinkLabelTest::isALinkNamedByItsAddress()
{
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(label.get());
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QString("https://example.org/"));
    // Its own name, where it is given one, goes first.
    label->setAccessibleName(QStringLiteral("the maker's site"));
    QCOMPARE(link->text(QAccessible::Name), QString("the maker's site"));
    QAccessibleActionInterface *actions = link->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

void LinkLabelTest::pressActionFollowsTheLink()
{
    QSignalSpy followed(label.get(), &QLabel::linkActivated);
    QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(label.get())->actionInterface();
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(followed.size(), 1);
    QCOMPARE(followed.at(0).at(0).toString(), QString("https://example.org/"));

    // Not while it is disabled, and not by its other actions.
    label->setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    label->setEnabled(true);
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(followed.size(), 1);
}

void LinkLabelTest::takesTheTabFocusFromItsFirstShowing()
{
    // Made hidden, it takes no focus and draws as a plain label.
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    label->show();
    QVERIFY(QTest::qWaitForWindowExposed(label.get(), windowActiveWithinMs));
    QCOMPARE(label->focusPolicy(), Qt::TabFocus);
    QCOMPARE(label->text(), QString("https://example.org/"));
}

void LinkLabelTest::drawnAsALabelThatTakesTheFocus()
{
    // From its first showing, drawn as the same text in a label that could
    // take the focus from the start, and so was drawn from a text document
    // of its own all along: no change of look when it first takes the focus.
    QWidget pair;
    auto *link = new LinkLabel(&pair);
    link->setText(label->text());
    link->setGeometry(0, 0, 200, 30);
    auto *reference = new QLabel(&pair);
    reference->setFocusPolicy(Qt::TabFocus);
    reference->setGeometry(0, 40, 200, 30);
    reference->setText(label->text());
    // The focus, and with it the link's frame, elsewhere.
    reference->setFocus();
    pair.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair, windowActiveWithinMs));
    QVERIFY(!link->hasFocus());
    QCOMPARE(grabAligned(link), grabAligned(reference));
}

void LinkLabelTest::framedWhileItHasTheFocus()
{
    // A text colour of its own, so that a frame in any other shows as none.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 160));
    colours.setColor(QPalette::Text, QColor(160, 0, 0));
    label->setPalette(colours);
    label->show();
    QVERIFY(QTest::qWaitForWindowActive(label.get(), windowActiveWithinMs));
    label->clearFocus();
    QVERIFY2(outlineShare(label.get(), label->rect(), QColor(0, 0, 160)) < 0.1, "a frame without the focus");
    label->setFocus(Qt::TabFocusReason);
    QVERIFY2(outlineShare(label.get(), label->rect(), QColor(0, 0, 160)) >= 0.25, "no frame in the text's colour");
    label->clearFocus();
    QVERIFY2(outlineShare(label.get(), label->rect(), QColor(0, 0, 160)) < 0.1, "the frame left after the focus went");
}

QTEST_MAIN(LinkLabelTest)
#include "tst_link_label.moc"
