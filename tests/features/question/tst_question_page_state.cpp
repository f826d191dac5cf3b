/*
 * Checks the question detail page state against a scripted backend. Table-driven rows pin the
 * plain helpers that map a style word to a page variant and badge, a variant and width to a
 * layout, a difficulty to stars, and HTML to plain text. The other tests open a page through
 * openPage, wait for the scripted detail reply, and then drive intents, copying, submitting and
 * run output. Pages get their run notifier from a shared provider, so several tests open a second
 * page and check that the first page's verdict or lifetime does not leak into it. Replies marked
 * afterMs arrive late, which lets a test look at the page before loading ends.
 */
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"

#include "features/question/presentation/pages/QuestionDetailPageState.h"
#include "features/question/presentation/providers/QuestionProviders.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

using Layout = QuestionDetailPageState::Layout;
using Intent = QuestionDetailPageState::Intent;

// Turns an API-relative path into the full path the scripted service matches on, so a route set
// here and a request the page sends compare equal.
QString path(const char *relative)
{
    return TestEnvironment::apiPath(QString::fromLatin1(relative));
}

// A page state as the page builds it: properties first, then completion.
std::unique_ptr<QuestionDetailPageState> openPage(int questionId)
{
    auto page = std::make_unique<QuestionDetailPageState>();
    // The id is set between classBegin and componentComplete, the order a declarative component
    // uses, so whatever the page does on completion already sees the question id.
    page->classBegin();
    page->setQuestionId(questionId);
    page->componentComplete();
    return page;
}

} // namespace

// Qt Test runs each private slot as a test; a slot named X_data feeds rows to slot X, which reads
// them with QFETCH and checks them against a named column with QTEST.
class QuestionPageStateTest : public QObject
{
    Q_OBJECT
private slots:
    // Style matching trims blanks and ignores case, as the "  Shell " row shows, but it takes
    // words whole. A hyphenated spelling or an unknown word falls back to the classic variant with
    // an empty badge.
    void variantAndBadgeByStyle_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("badge");
        QTest::newRow("empty") << "" << int(PageVariant::Classic) << "";
        QTest::newRow("classic") << "classic" << int(PageVariant::Classic) << "";
        QTest::newRow("ai workspace") << "with_ai_right" << int(PageVariant::WithAiRight) << "AI 工作区";
        QTest::newRow("news") << "news" << int(PageVariant::News) << "资讯阅读";
        QTest::newRow("capital and blanks") << "  Shell " << int(PageVariant::Shell) << "命令行实训";
        QTest::newRow("unknown word") << "fancy" << int(PageVariant::Classic) << "";
        QTest::newRow("hyphen is another word") << "with-ai-right" << int(PageVariant::Classic) << "";
    }
    void variantAndBadgeByStyle()
    {
        QFETCH(QString, style);
        // Enum values travel as int columns, and the cast compares the same numbers.
        QTEST(int(resolveVariant(style)), "variant");
        QTEST(styleBadgeText(style), "badge");
    }

    // Phones get tabs except in the news variant, which keeps the reading layout at any width. On
    // wide screens classic and AI share the split layout, and shell gets the workspace.
    void layoutByVariantAndWidth_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<int>("layout");
        QTest::newRow("classic wide") << int(PageVariant::Classic) << false << int(Layout::Split);
        QTest::newRow("classic phone") << int(PageVariant::Classic) << true << int(Layout::Tabs);
        QTest::newRow("ai wide") << int(PageVariant::WithAiRight) << false << int(Layout::Split);
        QTest::newRow("ai phone") << int(PageVariant::WithAiRight) << true << int(Layout::Tabs);
        QTest::newRow("shell wide") << int(PageVariant::Shell) << false << int(Layout::Workspace);
        QTest::newRow("shell phone") << int(PageVariant::Shell) << true << int(Layout::Tabs);
        QTest::newRow("news wide") << int(PageVariant::News) << false << int(Layout::Reading);
        QTest::newRow("news phone") << int(PageVariant::News) << true << int(Layout::Reading);
    }
    void layoutByVariantAndWidth()
    {
        QFETCH(int, variant);
        QFETCH(bool, mobile);
        QTEST(int(QuestionDetailPageState::layoutFor(PageVariant(variant), mobile)), "layout");
    }

    // A numeric difficulty is trimmed and clamped into 1 to 5, so 0 and -3 give 1 and 9 gives 5.
    // The words easy, medium and hard give 1, 3 and 5 in any case. Any other word, and a fraction
    // such as 2.5 that is not an integer, gives 1.
    void difficultyStars_data()
    {
        QTest::addColumn<QString>("difficulty");
        QTest::addColumn<int>("stars");
        QTest::newRow("0 lifts to 1") << "0" << 1;
        QTest::newRow("9 caps at 5") << "9" << 5;
        QTest::newRow("negative") << "-3" << 1;
        QTest::newRow("number with blanks") << " 4 " << 4;
        QTest::newRow("easy") << "easy" << 1;
        QTest::newRow("medium any case") << "Medium" << 3;
        QTest::newRow("hard") << "hard" << 5;
        QTest::newRow("other word") << "expert" << 1;
        QTest::newRow("fraction is no integer") << "2.5" << 1;
    }
    void difficultyStars()
    {
        QFETCH(QString, difficulty);
        QTEST(resolveDifficultyStars(difficulty), "stars");
    }

    // Paragraph, heading, div and section ends and every br spelling become line breaks, list
    // items become "- " lines, and other tags such as link are dropped. Entities are decoded once,
    // so &amp;lt; ends as &lt;. Runs of empty lines shrink to one and the ends are trimmed.
    void plainText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("paragraph and list") << "<p>a&amp;b</p><ul><li>item</li></ul>"
                                            << "a&b\n- item";
        QTest::newRow("breaks in any form") << "a<br>b<BR/>c<br />d"
                                            << "a\nb\nc\nd";
        QTest::newRow("block ends") << "<h2>T</h2><div>x</div><section>y</SECTION>"
                                    << "T\nx\ny";
        QTest::newRow("list item with attributes") << "<ol><LI class=\"k\">one</li><li>two</li></ol>"
                                                   << "- one\n- two";
        QTest::newRow("link tag is no list item") << "<link rel=\"x\">text"
                                                  << "text";
        QTest::newRow("entities") << "&lt;b&gt;&nbsp;&quot;q&quot; &#39;s&#39;"
                                  << "<b> \"q\" 's'";
        QTest::newRow("escaped entity stays as written") << "&amp;lt;br&amp;gt; &amp;quot;"
                                                         << "&lt;br&gt; &quot;";
        // Four paragraph ends in a row would leave several blank lines; the expected text keeps
        // only one.
        QTest::newRow("many breaks become one empty line") << "<p>a</p><p></p><p></p><p>b</p>"
                                                           << "a\n\nb";
        QTest::newRow("trimmed") << "  <p> x </p>\n"
                                 << "x";
    }
    void plainText()
    {
        QFETCH(QString, html);
        QTEST(toPlainText(html), "text");
    }

    // The copy text is the title, a blank line and the plain content. A sample input block and a
    // sample output block, each under its own heading, follow only when set. The output's trailing
    // newline is dropped, so "3\n" ends the text as 3.
    void copyText()
    {
        Question q;
        q.title = QStringLiteral("两数之和");
        q.content = QStringLiteral("<p>a&amp;b</p><ul><li>item</li></ul>");
        QCOMPARE(questionCopyText(q), QStringLiteral("两数之和\n\na&b\n- item"));
        q.inputData = QStringLiteral("1 2");
        q.outputData = QStringLiteral("3\n");
        QCOMPARE(questionCopyText(q), QStringLiteral("两数之和\n\na&b\n- item\n\n示例输入\n1 2\n\n示例输出\n3"));
    }

    // The reply comes 50 ms late, so the first checks see the page before loading: a fixed default
    // title and isLoaded false. Afterwards the header follows the reply. Style " News" is trimmed
    // to the news variant and "hard" gives five stars. News keeps the reading layout even on a
    // phone.
    void headerFollowsTheQuestion()
    {
        TestEnvironment env;
        env.service().on(
            "GET", path("/questions/detail"),
            ScriptedReply::ok(R"({"id":5,"title":"求最大值","style":" News","difficulty":"hard"})").afterMs(50));
        auto page = openPage(5);
        QCOMPARE(page->title(), QStringLiteral("题目详情"));
        QVERIFY(!page->isLoaded());
        QTRY_VERIFY(page->isLoaded());
        QCOMPARE(page->title(), QStringLiteral("求最大值"));
        QCOMPARE(page->variant(), PageVariant::News);
        QCOMPARE(page->difficultyStars(), 5);
        QCOMPARE(page->styleBadge(), QStringLiteral("资讯阅读"));
        page->setMobile(true);
        QCOMPARE(page->layout(), Layout::Reading);
    }

    // Run and shortcut help act at once. AI, submit, and previous or next need the loaded question
    // and return false before it arrives; after loading, each of these four returns true.
    void intentsWaitForTheQuestionExceptRunAndHelp()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(R"({"id":5})").afterMs(100));
        auto page = openPage(5);
        QSignalSpy run(page.get(), &QuestionDetailPageState::runRequested);
        QSignalSpy help(page.get(), &QuestionDetailPageState::shortcutHelpRequested);
        QSignalSpy submit(page.get(), &QuestionDetailPageState::submitRequested);
        QSignalSpy ai(page.get(), &QuestionDetailPageState::isOpeningAiChanged);
        QSignalSpy adjacent(page.get(), &QuestionDetailPageState::adjacentQuestionRequested);

        QVERIFY(page->performIntent(Intent::RunIntent));
        QVERIFY(page->performIntent(Intent::OpenShortcutHelpIntent));
        for (Intent intent :
             {Intent::OpenAiIntent, Intent::SubmitIntent, Intent::PrevQuestionIntent, Intent::NextQuestionIntent})
            QVERIFY(!page->performIntent(intent));
        QCOMPARE(run.count(), 1);
        QCOMPARE(help.count(), 1);
        // None of the refused intents may leave a signal behind.
        QCOMPARE(submit.count() + ai.count() + adjacent.count(), 0);

        QTRY_VERIFY(page->isLoaded());
        for (Intent intent :
             {Intent::OpenAiIntent, Intent::SubmitIntent, Intent::PrevQuestionIntent, Intent::NextQuestionIntent})
            QVERIFY(page->performIntent(intent));
        QCOMPARE(submit.count(), 1);
        QCOMPARE(ai.count(), 1);
        // Previous and next share one signal whose first argument gives the direction, false for
        // previous and true for next, in the order performed.
        QCOMPARE(adjacent.count(), 2);
        QCOMPARE(adjacent.at(0).at(0).toBool(), false);
        QCOMPARE(adjacent.at(1).at(0).toBool(), true);
    }

    // The reply has no inputData, so only the sample output block follows the content. One
    // message-service request carries the confirmation text, with a duration of 4000 ms in its
    // third argument.
    void copyPutsThePlainTextOnTheClipboard()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"),
                         ScriptedReply::ok(R"({"id":5,"title":"T","content":"<p>x &amp; y</p>","outputData":"3"})"));
        auto page = openPage(5);
        // The spy is made before loading ends but counts only requests from then on, so the single
        // expected one is the copy confirmation.
        QSignalSpy snack(&MessageService::instance(), &MessageService::requested);
        QTRY_VERIFY(page->isLoaded());
        page->copyQuestionContent();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("T\n\nx & y\n\n示例输出\n3"));
        QCOMPARE(snack.count(), 1);
        QCOMPARE(snack.first().at(0).toString(), QStringLiteral("题目内容已复制"));
        QCOMPARE(snack.first().at(2).toInt(), 4000);
    }

    // Both pages take their run notifier from the shared provider. Because the second page is
    // opened before the first is dropped, the notifier stays watched and survives. The second page
    // still sees Idle rather than the first page's JudgeComplete, since a newly opened page starts
    // from an empty run state.
    void newPageStartsFromAnEmptyRunState()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(R"({"id":5})"));
        env.service().on("POST", path("/submissions/judge"), ScriptedReply::json(R"({"ok":true,"correct":true})"));
        auto first = openPage(5);
        first->run()->submitCode(QStringLiteral("1"), 5);
        QTRY_COMPARE(first->run()->kind(), RunNotifier::JudgeComplete);

        // The next question replaces this one: the new page watches first.
        auto second = openPage(6);
        // Dropping the first page only after the second is open means the notifier is never left
        // unwatched during the swap.
        first.reset();
        QCOMPARE(second->run()->kind(), RunNotifier::Idle);
        QTest::qWait(scaledMs(10)); // nothing more: the holder is not ended later
        QVERIFY(second->run()); // still watched, so still alive

        // QPointer nulls itself when its QObject is destroyed, so the test can see the notifier
        // end once the last page watching it is gone. QTRY allows that end to come later through
        // the event loop.
        QPointer<RunNotifier> run(second->run());
        second.reset();
        QTRY_VERIFY(!run); // nothing watches it any more
    }

    // onSubmit trims the answer. Blanks alone are refused with a message and no request, leaving
    // the run Idle. Otherwise the run is busy at once, and the judge body carries the trimmed "3
    // 4" with the question id as a number.
    void submitTrimsTheAnswerAndRefusesAnEmptyOne()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(R"({"id":5})"));
        env.service().on("POST", path("/submissions/judge"), ScriptedReply::json(R"({"ok":true,"correct":false})"));
        auto page = openPage(5);
        QTRY_VERIFY(page->isLoaded());
        // The spy starts after loading, so the first request it sees is the refusal.
        QSignalSpy snack(&MessageService::instance(), &MessageService::requested);

        page->setAnswerText(QStringLiteral(" \n\t"));
        QVERIFY(!page->onSubmit());
        QCOMPARE(snack.count(), 1);
        QCOMPARE(snack.first().at(0).toString(), QStringLiteral("请输入答案后再提交"));
        QCOMPARE(page->run()->kind(), RunNotifier::Idle);

        page->setAnswerText(QStringLiteral("  3 4\n"));
        QVERIFY(page->onSubmit());
        QVERIFY(page->runView().busy);
        QTRY_COMPARE(env.service().countOf(path("/submissions/judge")), 1);
        const QByteArray body = env.service().requestsTo(path("/submissions/judge")).first().body;
        QCOMPARE(body, QByteArray(R"({"questionId":5,"answer":"3 4"})"));
    }

    // The dialog text shows +5, matching the question's rewardPoints, while the verdict itself
    // carries points 0.
    void feedbackFollowsTheVerdicts()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(R"({"id":5,"rewardPoints":5})"));
        const QByteArray correct =
            R"({"ok":true,"msg":"回答正确","data":{"correct":true,"firstCorrect":true,"points":0}})";
        const QByteArray wrong = R"({"ok":false,"code":400,"msg":"答案错误","correct":false})";
        const QByteArray broken = R"({"ok":false,"msg":"boom"})";
        auto page = openPage(5);
        QTRY_VERIFY(page->isLoaded());
        QSignalSpy dialog(page.get(), &QuestionDetailPageState::judgeSuccessDialogRequested);
        QSignalSpy snack(&MessageService::instance(), &MessageService::requested);
        // judge points the judge route at the given reply, submits through the page's notifier and
        // waits until it is no longer busy, so each check sees a settled outcome.
        const auto judge = [&](const QByteArray &reply, int status) {
            env.service().on("POST", path("/submissions/judge"), ScriptedReply::json(reply, status));
            page->run()->submitCode(QStringLiteral("3"), 5);
            QTRY_VERIFY(!page->run()->isBusy());
        };

        judge(correct, 200);
        QCOMPARE(dialog.count(), 1);
        QCOMPARE(dialog.first().at(0).toString(), QStringLiteral("回答正确"));
        QCOMPARE(dialog.first().at(1).toString(), QStringLiteral("恭喜积分增加 +5"));
        QCOMPARE(dialog.first().at(2).toBool(), false);
        QVERIFY(page->isSuccessDialogShown());

        // One dialog at a time; the next correct verdict opens it again.
        judge(correct, 200);
        QCOMPARE(dialog.count(), 1);
        page->successDialogClosed();
        QVERIFY(!page->isSuccessDialogShown());
        judge(correct, 200);
        QCOMPARE(dialog.count(), 2);
        page->successDialogClosed();
        // Correct verdicts go to the dialog only and never produce a message.
        QCOMPARE(snack.count(), 0);

        // A wrong answer arrives with HTTP 400 and ok false but carries correct, so it counts as a
        // verdict. It produces an error-kind message with the server's text and a failing badge in
        // the run view.
        judge(wrong, 400);
        QCOMPARE(snack.count(), 1);
        QCOMPARE(snack.last().at(0).toString(), QStringLiteral("答案错误"));
        QCOMPARE(snack.last().at(1).value<MessageService::Kind>(), MessageService::Error);
        QCOMPARE(page->runView().badgeText, QStringLiteral("未通过"));

        // A failure without a correct field is an error, not a verdict. Its text goes both to a
        // message request and to the run view, and no dialog follows.
        judge(broken, 500);
        QCOMPARE(snack.count(), 2);
        QCOMPARE(snack.last().at(0).toString(), QStringLiteral("boom"));
        QCOMPARE(snack.last().at(1).value<MessageService::Kind>(), MessageService::Error);
        QCOMPARE(page->runView().text, QStringLiteral("boom"));
        QCOMPARE(dialog.count(), 2);
    }

    // The first page's verdict arrives before the second page exists. The second page is built by
    // hand so its spies are connected before completion. It must show neither a dialog nor a
    // message for that verdict and starts idle, while the first page's dialog count stays at one.
    void aPageOpenedAfterAVerdictShowsNoDialog()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(R"({"id":5})"));
        env.service().on("POST", path("/submissions/judge"), ScriptedReply::json(R"({"ok":true,"correct":true})"));
        auto first = openPage(5);
        QSignalSpy firstDialog(first.get(), &QuestionDetailPageState::judgeSuccessDialogRequested);
        first->run()->submitCode(QStringLiteral("1"), 5);
        QTRY_COMPARE(firstDialog.count(), 1);

        auto second = std::make_unique<QuestionDetailPageState>();
        QSignalSpy secondDialog(second.get(), &QuestionDetailPageState::judgeSuccessDialogRequested);
        QSignalSpy secondSnack(&MessageService::instance(), &MessageService::requested);
        second->classBegin();
        second->setQuestionId(6);
        second->componentComplete();
        QTest::qWait(scaledMs(20)); // nothing more: the first page's verdict does not reach the second
        QCOMPARE(secondDialog.count(), 0);
        QCOMPARE(secondSnack.count(), 0);
        QVERIFY(second->runView().idle);
        QCOMPARE(firstDialog.count(), 1);
    }

    // Run output can become the answer only after a finished run with non-blank output. Taking it
    // trims the output into the answer text, replacing what was there, and submits it to the judge
    // at once.
    void runOutputBecomesTheAnswer()
    {
        TestEnvironment env;
        env.service().on("GET", path("/questions/detail"), ScriptedReply::ok(R"({"id":5})"));
        env.service().on("POST", path("/runs"), ScriptedReply::ok(R"({"taskId":"t-1"})"));
        env.service().on("POST", path("/submissions/judge"), ScriptedReply::json(R"({"ok":true,"correct":true})"));
        auto page = openPage(5);
        QTRY_VERIFY(page->isLoaded());
        QSignalSpy snack(&MessageService::instance(), &MessageService::requested);
        // runTo scripts the status reply, starts a run and waits for Complete. The page's poll
        // timer is real here, so the wait allows a scaled 5000 ms.
        const auto runTo = [&](const QByteArray &status) {
            env.service().on("GET", path("/runs/status"), ScriptedReply::ok(status));
            page->onRun(QStringLiteral("print(8)"), QStringLiteral("python3"));
            QTRY_VERIFY_WITH_TIMEOUT(page->run()->kind() == RunNotifier::Complete, scaledMs(5000));
        };

        // Outside a finished run there is nothing to take.
        QVERIFY(!page->submitRunOutputAsAnswer());
        QCOMPARE(snack.count(), 0);

        // The run input is sent in the run request body under "input".
        page->setRunInputText(QStringLiteral("1 2"));
        runTo(R"({"status":"done","output":"   "})");
        const QByteArray runBody = env.service().requestsTo(path("/runs")).first().body;
        QVERIFY2(runBody.contains(R"("input":"1 2")"), runBody.constData());
        QVERIFY(!page->runView().canSubmitOutput);
        // Blank output is shown as it came but cannot be submitted, and an attempt to submit it
        // says so in a message.
        QCOMPARE(page->runView().text, QStringLiteral("   "));
        QVERIFY(!page->submitRunOutputAsAnswer());
        QCOMPARE(snack.last().at(0).toString(), QStringLiteral("暂无可提交的输出内容"));

        page->setAnswerText(QStringLiteral("old"));
        runTo(R"({"status":"done","output":" 8\n"})");
        QVERIFY(page->runView().canSubmitOutput);
        QVERIFY(page->submitRunOutputAsAnswer());
        QCOMPARE(page->answerText(), QStringLiteral("8"));
        QTRY_COMPARE(env.service().countOf(path("/submissions/judge")), 1);
        QVERIFY(env.service().requestsTo(path("/submissions/judge")).first().body.contains(R"("answer":"8")"));

        // resetRun returns the run view to idle but keeps the input text for the next run.
        page->resetRun();
        QVERIFY(page->runView().idle);
        QCOMPARE(page->runInputText(), QStringLiteral("1 2"));
    }

    // setQsetId takes only a number: a null variant or a string clears the qset rather than
    // keeping the earlier id 7.
    void setIdReadsNumbersOnly()
    {
        QuestionDetailPageState page;
        page.setQsetId(QVariant(7));
        QCOMPARE(page.qsetId().value_or(-1), 7);
        page.setQsetId(QVariant::fromValue(nullptr));
        QVERIFY(!page.hasQset());
        page.setQsetId(QVariant(QStringLiteral("x")));
        QVERIFY(!page.hasQset());
    }
};

// QTEST_MAIN creates a GUI application object, which QGuiApplication::clipboard in the copy test
// needs.
QTEST_MAIN(QuestionPageStateTest)
#include "tst_question_page_state.moc"
