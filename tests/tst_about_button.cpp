#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include "widget_helpers.h"

#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

// The calculator's "?" button: it shows the About box that the window was
// given, modally, the same box each time, and nothing when it has none.
class AboutButtonTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheBoxItWasGivenModally();
    void withoutABoxShowsNothing();
};

void AboutButtonTest::showsTheBoxItWasGivenModally()
{
    TForm1 calculator;
    // Made as the program makes it: a child of the window, made after it.
    auto *box = new TAboutBox(&calculator);
    calculator.setAboutBox(box);
    calculator.show();
    QVERIFY(QTest::qWaitForWindowActive(&calculator, windowActiveWithinMs));
    auto *result = calculator.findChild<QLineEdit *>(resultDisplay);
    auto *monoButton = calculator.findChild<QRadioButton *>(mono);

    for (int showing = 0; showing < 2; ++showing) {
        bool sawModalBox = false;
        bool closedByReturn = false;
        // The timer goes with this showing, should the box not open at all.
        QObject showingItself;
        QTimer::singleShot(0, &showingItself, [&] {
            sawModalBox = QApplication::activeModalWidget() == box && box->isVisible();
            // The calculator takes no input meanwhile. The click goes to its
            // window as the platform would send it, where modality applies.
            const QPoint onMono = monoButton->mapTo(&calculator, QPoint(7, monoButton->height() / 2));
            QTest::mouseClick(calculator.windowHandle(), Qt::LeftButton, {}, onMono);
            QTest::keyClick(box, Qt::Key_Return);
            // A box that Return left open would hold the test in its loop.
            closedByReturn = !box->isVisible();
            if (!closedByReturn)
                box->done(QDialog::Rejected);
        });
        QTest::mouseClick(calculator.findChild<QPushButton *>(aboutButton), Qt::LeftButton);
        QVERIFY(sawModalBox);
        QVERIFY(closedByReturn);
        QVERIFY(!box->isVisible());
        QVERIFY(!monoButton->isChecked());
        QCOMPARE(result->text(), QString("000"));
    }
}

void AboutButtonTest::withoutABoxShowsNothing()
{
    // A window given no box, and one whose box went before it: "?" opens
    // nothing, and the window goes on taking input.
    TForm1 calculator;
    calculator.show();
    QVERIFY(QTest::qWaitForWindowActive(&calculator, windowActiveWithinMs));
    auto *question = calculator.findChild<QPushButton *>(aboutButton);
    auto *monoButton = calculator.findChild<QRadioButton *>(mono);
    QTest::mouseClick(question, Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());

    auto box = std::make_unique<TAboutBox>();
    calculator.setAboutBox(box.get());
    box.reset();
    QTest::mouseClick(question, Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
    QTest::mouseClick(monoButton, Qt::LeftButton, {}, QPoint(7, monoButton->height() / 2));
    QVERIFY(monoButton->isChecked());
}

QTEST_MAIN(AboutButtonTest)
#include "tst_about_button.moc"
