#include "widget_helpers.h"

#include "ui/FittingLineEdit.h"
#include "ui/ResultPanel.h"
#include "ui/TextFieldAccessible.h"

#include <QtTest>

#include <QAccessible>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

// What a screen reader asks a text field for: the character, word,
// sentence, line or paragraph before, at and after an offset, at every
// offset of the text and at the two special ones (-1 the end, -2 the
// cursor). Qt's own answers never return for the word or sentence at the
// end; here every question must return, and at once.

namespace {

using namespace std::chrono_literals;

// Ends the test program with a message if a question has not returned in
// ten seconds: a question that never returns holds the only thread that
// could report it.
class Watchdog
{
public:
    explicit Watchdog(QByteArray what)
        : what(std::move(what))
        , thread([this] { watch(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex);
            answered = true;
        }
        woken.notify_one();
        thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    void watch()
    {
        std::unique_lock lock(mutex);
        if (woken.wait_for(lock, 10s, [this] { return answered; }))
            return;
        std::fprintf(stderr, "FAIL: %s did not answer in 10 s: it hangs\n", what.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }

    const QByteArray what;
    std::mutex mutex;
    std::condition_variable woken;
    bool answered = false;
    std::thread thread;
};

struct Answer {
    QString text;
    int start = 0;
    int end = 0;
};

enum class Question { Before, At, After };

Answer ask(QAccessibleTextInterface *text, Question question, int offset, QAccessible::TextBoundaryType boundary)
{
    Answer answer;
    switch (question) {
    case Question::Before:
        answer.text = text->textBeforeOffset(offset, boundary, &answer.start, &answer.end);
        break;
    case Question::At:
        answer.text = text->textAtOffset(offset, boundary, &answer.start, &answer.end);
        break;
    case Question::After:
        answer.text = text->textAfterOffset(offset, boundary, &answer.start, &answer.end);
        break;
    }
    return answer;
}

const char *questionName(Question question)
{
    return question == Question::Before ? "textBeforeOffset" : question == Question::At ? "textAtOffset" : "textAfterOffset";
}

// Every interface with text in the tree under one.
void collectTexts(QAccessibleInterface *iface, std::vector<QAccessibleInterface *> &texts)
{
    if (!iface)
        return;
    if (iface->textInterface())
        texts.push_back(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collectTexts(iface->child(i), texts);
}

} // namespace

Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

class TextBoundariesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyQuestionReturns_data();
    void everyQuestionReturns();
    void answersAtTheEnds_data();
    void answersAtTheEnds();

private:
    // The field by its name in the rows below, made afresh: each widget
    // alone, so that each must expose itself, or a whole window.
    std::vector<QAccessibleInterface *> makeField(const QString &field);

    std::vector<std::unique_ptr<QWidget>> made;
};

void TextBoundariesTest::init()
{
    // Each widget installs the factory when made: take it away first, so
    // that a widget that does not install it is noticed.
    QAccessible::removeFactory(textFieldAccessibleFor);
}

void TextBoundariesTest::cleanup()
{
    made.clear();
}

std::vector<QAccessibleInterface *> TextBoundariesTest::makeField(const QString &field)
{
    std::vector<QAccessibleInterface *> texts;
    if (field == "duration box") {
        auto box = std::make_unique<StepSpinBox>();
        box->setRange(0, 59);
        box->setValue(45);
        collectTexts(QAccessible::queryAccessibleInterface(box.get()), texts);
        made.push_back(std::move(box));
    } else if (field == "free entry") {
        auto entry = std::make_unique<MaskedDigitEdit>();
        entry->setFieldText("44100");
        collectTexts(QAccessible::queryAccessibleInterface(entry.get()), texts);
        made.push_back(std::move(entry));
    } else if (field == "result box") {
        auto panel = std::make_unique<ResultPanel>();
        auto *display = new FittingLineEdit(panel.get());
        display->setText("30.2810668945313");
        panel->setText("МБ");
        collectTexts(QAccessible::queryAccessibleInterface(panel.get()), texts);
        made.push_back(std::move(panel));
    } else if (field == "calculator window") {
        auto form = std::make_unique<TForm1>();
        form->show();
        collectTexts(QAccessible::queryAccessibleInterface(form.get()), texts);
        made.push_back(std::move(form));
    } else if (field == "About box") {
        auto box = std::make_unique<TAboutBox>();
        box->show();
        collectTexts(QAccessible::queryAccessibleInterface(box.get()), texts);
        made.push_back(std::move(box));
    }
    return texts;
}

namespace {

const std::pair<const char *, QAccessible::TextBoundaryType> boundaries[] = {
    {"character", QAccessible::CharBoundary}, {"word", QAccessible::WordBoundary},
    {"sentence", QAccessible::SentenceBoundary}, {"paragraph", QAccessible::ParagraphBoundary},
    {"line", QAccessible::LineBoundary}, {"no boundary", QAccessible::NoBoundary},
};

} // namespace

void TextBoundariesTest::everyQuestionReturns_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<QString>("edge");
    for (const char *field : {"duration box", "free entry", "result box", "calculator window", "About box"})
        for (const auto &[boundaryName, boundary] : boundaries)
            for (const char *edge : {"start", "inside", "end", "-1 (the end)", "-2 (the cursor at the end)",
                                     "-2 (the cursor at the start)", "beyond the end"})
                QTest::addRow("%s, %s, %s", field, boundaryName, edge) << QString(field) << boundary << QString(edge);
}

// Each question returns, with an item inside the text (or none, -1 and -1)
// whose text is the text between its offsets; -1 and -2 answer as the end
// and the cursor do.
void TextBoundariesTest::everyQuestionReturns()
{
    QFETCH(QString, field);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(QString, edge);

    const std::vector<QAccessibleInterface *> texts = makeField(field);
    // A field is one text, with something in it; in a window, every text
    // there is (the About box has none in Qt 6.4).
    const bool window = field == "calculator window" || field == "About box";
    if (!window)
        QCOMPARE(texts.size(), std::size_t(1));
    for (QAccessibleInterface *iface : texts) {
        QAccessibleTextInterface *text = iface->textInterface();
        const int length = text->characterCount();
        if (!window)
            QVERIFY(length > 0);
        int offset = 0;
        int sameAs = -1; // the offset whose answer it must repeat
        if (edge == "inside") {
            offset = length / 2;
        } else if (edge == "end") {
            offset = length;
        } else if (edge == "-1 (the end)") {
            offset = -1;
            sameAs = length;
        } else if (edge.startsWith("-2")) {
            sameAs = edge.endsWith("the end)") ? length : 0;
            text->setCursorPosition(sameAs);
            if (text->cursorPosition() != sameAs)
                continue; // a text without a cursor: -2 is its start, asked above
            offset = -2;
        } else if (edge == "beyond the end") {
            offset = length + 1;
        }
        for (Question question : {Question::Before, Question::At, Question::After}) {
            const QByteArray what = QByteArray(questionName(question)) + '(' + QByteArray::number(offset) + ") on "
                                    + field.toUtf8() + " (" + iface->text(QAccessible::Name).toUtf8() + ", text \""
                                    + text->text(0, length).toUtf8() + "\")";
            Answer answer;
            {
                const Watchdog watchdog(what);
                answer = ask(text, question, offset, boundary);
            }
            if (answer.start == -1 || answer.end == -1) {
                QVERIFY2(answer.start == -1 && answer.end == -1 && answer.text.isEmpty(), what.constData());
            } else {
                QVERIFY2(0 <= answer.start && answer.start <= answer.end && answer.end <= length, what.constData());
                QCOMPARE(answer.text, text->text(answer.start, answer.end));
            }
            if (edge == "beyond the end")
                QVERIFY2(answer.start == -1 && answer.text.isEmpty(), what.constData());
            if (sameAs >= 0) {
                const Answer there = ask(text, question, sameAs, boundary);
                QCOMPARE(answer.text, there.text);
                QCOMPARE(answer.start, there.start);
                QCOMPARE(answer.end, there.end);
            }
        }
    }
}

void TextBoundariesTest::answersAtTheEnds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("question");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const int before = int(Question::Before), at = int(Question::At), after = int(Question::After);
    const auto word = QAccessible::WordBoundary, sentence = QAccessible::SentenceBoundary,
               character = QAccessible::CharBoundary, line = QAccessible::LineBoundary;
    QTest::newRow("free entry: the word at the end") << "free entry" << at << word << 5 << "44100" << 0 << 5;
    QTest::newRow("free entry: the word at -1") << "free entry" << at << word << -1 << "44100" << 0 << 5;
    QTest::newRow("free entry: the word at the last digit") << "free entry" << at << word << 4 << "44100" << 0 << 5;
    QTest::newRow("free entry: the word at the start") << "free entry" << at << word << 0 << "44100" << 0 << 5;
    QTest::newRow("free entry: the sentence at the end") << "free entry" << at << sentence << 5 << "44100" << 0 << 5;
    QTest::newRow("free entry: the line at the end") << "free entry" << at << line << 5 << "44100" << 0 << 5;
    QTest::newRow("free entry: no character at the end") << "free entry" << at << character << 5 << "" << -1 << -1;
    QTest::newRow("free entry: the last character") << "free entry" << at << character << 4 << "0" << 4 << 5;
    QTest::newRow("free entry: the word before the end") << "free entry" << before << word << 5 << "44100" << 0 << 5;
    QTest::newRow("free entry: nothing before the start") << "free entry" << before << word << 0 << "" << -1 << -1;
    QTest::newRow("free entry: nothing after the end") << "free entry" << after << word << 5 << "" << -1 << -1;
    QTest::newRow("free entry: nothing after -1") << "free entry" << after << sentence << -1 << "" << -1 << -1;
    QTest::newRow("result box: the number at the start")
        << "result box" << at << word << 0 << "30.2810668945313" << 0 << 16;
    QTest::newRow("result box: the unit at the end") << "result box" << at << word << 19 << "МБ" << 17 << 19;
    QTest::newRow("result box: the unit at -1") << "result box" << at << word << -1 << "МБ" << 17 << 19;
    QTest::newRow("result box: the sentence at the end")
        << "result box" << at << sentence << 19 << "30.2810668945313 МБ" << 0 << 19;
    QTest::newRow("duration box: the word at the end") << "duration box" << at << word << 2 << "45" << 0 << 2;
    QTest::newRow("duration box: the word at -1") << "duration box" << at << word << -1 << "45" << 0 << 2;
}

void TextBoundariesTest::answersAtTheEnds()
{
    QFETCH(QString, field);
    QFETCH(int, question);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(int, offset);

    const std::vector<QAccessibleInterface *> texts = makeField(field);
    QCOMPARE(texts.size(), std::size_t(1));
    Answer answer;
    {
        const Watchdog watchdog(QByteArray(questionName(Question(question))) + '(' + QByteArray::number(offset)
                                + ") on " + field.toUtf8());
        answer = ask(texts.front()->textInterface(), Question(question), offset, boundary);
    }
    QTEST(answer.text, "text");
    QTEST(answer.start, "start");
    QTEST(answer.end, "end");
}

QTEST_MAIN(TextBoundariesTest)
#include "tst_text_boundaries.moc"
