/*
 * Data-driven QTest checks for the pure rules behind the run panel and its celebration. They cover
 * how each RunState alternative becomes output text, tone, label, busy and idle flags and a badge,
 * when a run's output may be sent as an answer, and how judge points become a congratulation line.
 * They also check the fireworks maths: a cubic-Bezier easing measured against QEasingCurve,
 * per-burst frame geometry over normalized progress, and real painting into a QImage. Small
 * helpers build RunStatus and JudgeResult values, so each row states only the fields it varies.
 */
#include "features/question/presentation/widgets/celebration/FireworksPainter.h"
#include "features/question/presentation/widgets/run/RunPanelRules.h"

#include <QEasingCurve>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>

using namespace morvane;

namespace {

// Unset optionals stay nullopt, which lets rows tell an absent output or error apart from an empty
// string.
RunStatus runStatus(const QString &word, std::optional<QString> output = {}, std::optional<QString> error = {})
{
    RunStatus status;
    status.status = word;
    status.output = std::move(output);
    status.error = std::move(error);
    return status;
}

// Points default to absent and firstCorrect to false, so most rows pass only the verdict.
JudgeResult verdict(bool correct, std::optional<int> points = {}, bool firstCorrect = false)
{
    JudgeResult result;
    result.correct = correct;
    result.points = points;
    result.firstCorrect = firstCorrect;
    return result;
}

// The QVariant of an optional integer for data tables; invalid for none.
std::optional<int> optionalInt(const QVariant &value)
{
    // An int QVariant holding 0 still yields 0 rather than nullopt, so rows can tell zero points
    // apart from none.
    return value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt;
}

} // namespace

// Registers RunState with the meta-type system so addColumn and QFETCH can carry the variant
// through data tables.
Q_DECLARE_METATYPE(morvane::RunState)

class RunPanelTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a state with its expected text, tone and label. Tone is stored as an int
    // column and compared as int. The rows fix the fallbacks: an empty or absent error with no
    // output gives the failure text, an empty output on done gives the completion text, an unknown
    // word counts as completion with Plain tone, and whitespace-only output is shown unchanged.
    void outputContent_data()
    {
        QTest::addColumn<RunState>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("label");
        const QString output = QStringLiteral("输出");
        const QString judging = QStringLiteral("判题结果");
        QTest::newRow("idle") << RunState(RunIdle{}) << "点击\"运行\"执行代码" << int(RunTone::Muted) << output;
        // The flag marks a judge submission, which takes the judging label; the next row's false
        // is a plain run under the output label.
        QTest::newRow("judging") << RunState(RunSubmitting{true}) << "正在提交判题..." << int(RunTone::Muted)
                                 << judging;
        QTest::newRow("submitting a run")
            << RunState(RunSubmitting{false}) << "正在提交..." << int(RunTone::Muted) << output;
        QTest::newRow("polling") << RunState(RunPolling{}) << "正在执行..." << int(RunTone::Muted) << output;
        // With both texts present, the error block comes first and the output block follows after
        // a blank line; in the next row an empty output drops its block entirely.
        QTest::newRow("error and output")
            << RunState(RunComplete{runStatus("done", "3\n", "warn")}) << "错误输出：\nwarn\n\n标准输出：\n3\n"
            << int(RunTone::Failure) << output;
        QTest::newRow("error, empty output") << RunState(RunComplete{runStatus("failed", "", "Traceback")})
                                             << "错误输出：\nTraceback" << int(RunTone::Failure) << output;
        QTest::newRow("output") << RunState(RunComplete{runStatus("done", "8\n")}) << "8\n"
                                << int(RunTone::Plain) << output;
        QTest::newRow("blank output shown as is")
            << RunState(RunComplete{runStatus("done", "   ")}) << "   " << int(RunTone::Plain) << output;
        QTest::newRow("failed without texts")
            << RunState(RunComplete{runStatus("failed")}) << "运行失败" << int(RunTone::Failure) << output;
        // An empty error string counts as no error and gets the same fallback text as a missing
        // one.
        QTest::newRow("not found, empty error")
            << RunState(RunComplete{runStatus("not_found", {}, "")}) << "运行失败" << int(RunTone::Failure) << output;
        QTest::newRow("done without output")
            << RunState(RunComplete{runStatus("done", "")}) << "运行完成" << int(RunTone::Plain) << output;
        QTest::newRow("unknown word") << RunState(RunComplete{runStatus("unknown")}) << "运行完成"
                                      << int(RunTone::Plain) << output;
        QTest::newRow("error message") << RunState(RunError{"运行超时"}) << "运行超时" << int(RunTone::Failure)
                                       << output;
        // An empty RunError message is shown as "-" rather than as nothing.
        QTest::newRow("empty error message") << RunState(RunError{""}) << "-" << int(RunTone::Failure) << output;
        // Judge verdicts carry no output text; only the tone and the judging label tell them
        // apart.
        QTest::newRow("correct verdict") << RunState(RunJudgeComplete{verdict(true)}) << "" << int(RunTone::Success)
                                         << judging;
        QTest::newRow("wrong verdict") << RunState(RunJudgeComplete{verdict(false)}) << "" << int(RunTone::Failure)
                                       << judging;
    }
    // Checks that buildOutputContent and RunPanelView::of give the same text. busy must hold
    // exactly for submitting and polling states, and idle only for RunIdle.
    void outputContent()
    {
        QFETCH(RunState, state);
        QFETCH(QString, text);
        const RunText content = buildOutputContent(state);
        QCOMPARE(content.text, text);
        QTEST(int(content.tone), "tone");
        const RunPanelView view = RunPanelView::of(state);
        QTEST(view.label, "label");
        QCOMPARE(view.text, text);
        QCOMPARE(view.busy, std::holds_alternative<RunSubmitting>(state) || std::holds_alternative<RunPolling>(state));
        QCOMPARE(view.idle, std::holds_alternative<RunIdle>(state));
    }

    // The rows expect success for "Accepted" and "AC" in any case but for "done" only in lower
    // case. "ACE" stays pending, so matching is on whole words, not prefixes. Unmatched words are
    // shown as they are, with Pending tone.
    void statusBadge_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::newRow("done") << "done"
                              << "完成" << int(RunTone::Success);
        QTest::newRow("Accepted") << "Accepted"
                                  << "完成" << int(RunTone::Success);
        QTest::newRow("ACCEPTED") << "ACCEPTED"
                                  << "完成" << int(RunTone::Success);
        QTest::newRow("AC") << "AC"
                            << "完成" << int(RunTone::Success);
        QTest::newRow("ACE holds no known word") << "ACE"
                                                 << "ACE" << int(RunTone::Pending);
        QTest::newRow("WRONG_ANSWER") << "WRONG_ANSWER"
                                      << "失败" << int(RunTone::Failure);
        QTest::newRow("failed") << "failed"
                                << "失败" << int(RunTone::Failure);
        QTest::newRow("not_found") << "not_found"
                                   << "失败" << int(RunTone::Failure);
        QTest::newRow("Runtime Error") << "Runtime Error"
                                       << "失败" << int(RunTone::Failure);
        QTest::newRow("timeout") << "timeout"
                                 << "timeout" << int(RunTone::Pending);
        QTest::newRow("DONE is not done") << "DONE"
                                          << "DONE" << int(RunTone::Pending);
        QTest::newRow("unknown") << "unknown"
                                 << "unknown" << int(RunTone::Pending);
    }
    void statusBadge()
    {
        QFETCH(QString, word);
        // The output is fixed at "x" so only the status word varies; every RunComplete is expected
        // to carry a badge.
        const RunState state(RunComplete{runStatus(word, "x")});
        const RunPanelView view = RunPanelView::of(state);
        QVERIFY(view.hasBadge);
        QTEST(view.badgeText, "text");
        QTEST(int(view.badgeTone), "tone");
    }

    void verdictBadgeAndNoBadgeElsewhere()
    {
        const RunPanelView passed = RunPanelView::of(RunState(RunJudgeComplete{verdict(true)}));
        QCOMPARE(passed.badgeText, QStringLiteral("通过"));
        QCOMPARE(passed.badgeTone, RunTone::Success);
        const RunPanelView failed = RunPanelView::of(RunState(RunJudgeComplete{verdict(false)}));
        QCOMPARE(failed.badgeText, QStringLiteral("未通过"));
        QCOMPARE(failed.badgeTone, RunTone::Failure);
        // Idle, polling and error states must show no badge at all.
        for (const RunState &state : {RunState(RunIdle{}), RunState(RunPolling{}), RunState(RunError{"x"})})
            QVERIFY(!RunPanelView::of(state).hasBadge);
    }

    // Output qualifies only if it has a non-whitespace character. An error-only completion and a
    // RunError never qualify, even when the message looks like an answer.
    void outputAsAnswerOnlyForVisibleOutput()
    {
        QVERIFY(canSubmitOutputAsAnswer(RunState(RunComplete{runStatus("done", " 8\n")})));
        QVERIFY(!canSubmitOutputAsAnswer(RunState(RunComplete{runStatus("done", " \n\t")})));
        QVERIFY(!canSubmitOutputAsAnswer(RunState(RunComplete{runStatus("failed", {}, "boom")})));
        QVERIFY(!canSubmitOutputAsAnswer(RunState(RunError{"8"})));
    }

    // The rows fix the rule: a positive own points value wins, otherwise a first correct answer
    // earns the reward, and a zero, negative or missing total gives an empty line. Examples:
    // points 0, first, reward 5 gives +5; points 3 with reward 5 gives +3; points -1 with reward 0
    // gives nothing.
    void pointsRule_data()
    {
        QTest::addColumn<QVariant>("points");
        QTest::addColumn<bool>("firstCorrect");
        QTest::addColumn<QVariant>("rewardPoints");
        QTest::addColumn<QString>("line");
        const QVariant none;
        QTest::newRow("0, first, reward 5") << QVariant(0) << true << QVariant(5) << "恭喜积分增加 +5";
        QTest::newRow("0, not first, reward 5") << QVariant(0) << false << QVariant(5) << "";
        QTest::newRow("absent, not first") << none << false << QVariant(5) << "";
        QTest::newRow("absent, first, reward 5") << none << true << QVariant(5) << "恭喜积分增加 +5";
        QTest::newRow("absent, first, no reward") << none << true << none << "";
        QTest::newRow("own points win") << QVariant(3) << true << QVariant(5) << "恭喜积分增加 +3";
        QTest::newRow("own points, not first") << QVariant(2) << false << none << "恭喜积分增加 +2";
        QTest::newRow("negative, reward 0") << QVariant(-1) << true << QVariant(0) << "";
        QTest::newRow("absent, first, reward 0") << none << true << QVariant(0) << "";
    }
    void pointsRule()
    {
        QFETCH(QVariant, points);
        QFETCH(bool, firstCorrect);
        QFETCH(QVariant, rewardPoints);
        // The verdict is always correct here; the QVariant columns become optional ints through
        // optionalInt.
        const JudgeResult result = verdict(true, optionalInt(points), firstCorrect);
        QTEST(pointsLine(earnedPoints(result, optionalInt(rewardPoints))), "line");
    }

    // Samples 0 to 1 in steps of 0.05 for two control-point sets, allowing 2e-3 of difference. The
    // 1.0001 bound absorbs accumulated float error so the sample near 1 is still taken.
    void easingCurvesMatchQt()
    {
        for (const auto &[x1, y1, x2, y2] :
             {std::array<qreal, 4>{0.215, 0.61, 0.355, 1}, std::array<qreal, 4>{0.42, 0, 1, 1}}) {
            QEasingCurve curve(QEasingCurve::BezierSpline);
            // The curve starts at (0,0) and this segment ends at (1,1), so x1, y1, x2 and y2 are
            // just the two inner control points.
            curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
            for (qreal x = 0; x <= 1.0001; x += 0.05)
                QVERIFY2(qAbs(cubicBezierEase(x1, y1, x2, y2, x) - curve.valueForProgress(x)) < 2e-3,
                         qPrintable(QString::number(x)));
        }
    }

    void burstsOverTime()
    {
        const QSizeF size(400, 300);
        // At progress 0 every burst is still hidden.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!burstFrame(i, 0, size).visible);

        // Bursts 0 and 1 are under way; burst 2 waits for its delay.
        const BurstFrame first = burstFrame(0, 0.16, size);
        QVERIFY(first.visible);
        // t is normalized over burst 0's duration: progress 0.16 over 0.62 gives about 0.258. Dot
        // radius then comes to about 2.52 and glow radius to about 11.4.
        QCOMPARE(first.t, 0.16 / 0.62);
        // The expected centre holds for this 400 by 300 area.
        QCOMPARE(first.center, QPointF(80, 66));
        QCOMPARE(first.dots.size(), 18);
        QCOMPARE(first.dotRadius, (1 - first.t) * 3.4);
        QVERIFY(first.dotOpacity > 0 && first.dotOpacity < 0.9);
        QCOMPARE(first.glowRadius, (1 - first.t) * 10 + 4);
        QVERIFY(burstFrame(1, 0.16, size).visible);
        QVERIFY(!burstFrame(2, 0.16, size).visible);
        // Burst 2 is hidden at exactly 0.16 but shown at 0.161, so its start is exclusive of its
        // delay.
        QVERIFY(burstFrame(2, 0.161, size).visible);

        // At the end every dot sits on its circle, small and transparent.
        for (int i = 0; i < 3; ++i) {
            // At progress 1 every burst reaches t = 1 whatever its delay. The dot radius rests at
            // 1.2, not the 0 that (1 - t) * 3.4 would give.
            const BurstFrame last = burstFrame(i, 1, size);
            const FireworkBurst &burst = fireworkBursts()[std::size_t(i)];
            QCOMPARE(last.t, 1.0);
            QCOMPARE(last.dotRadius, 1.2);
            QCOMPARE(last.dotOpacity, 0.0);
            QCOMPARE(last.glowOpacity, 0.0);
            QCOMPARE(last.dots.size(), burst.particles);
            const QPointF offset = last.dots.first() - last.center;
            QVERIFY(qAbs(std::hypot(offset.x(), offset.y()) - burst.radius) < 1e-6);
            // The first dot lies at burst.radius from the centre, at angle i * 0.14 radians, so
            // each burst's ring turns 0.14 further than the one before.
            QVERIFY(qAbs(std::atan2(offset.y(), offset.x()) - i * 0.14) < 1e-9);
        }
    }

    // A zero-width area and progress 0 must each paint nothing, leaving burst 0's centre
    // transparent. The painters are scoped so they finish before pixels are read.
    void paintsBurstsOnlyOnAnArea()
    {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            paintFireworks(painter, QSizeF(0, 300), 0.3);
            paintFireworks(painter, QSizeF(400, 300), 0);
        }
        QCOMPARE(image.pixel(80, 66), qRgba(0, 0, 0, 0));
        {
            QPainter painter(&image);
            paintFireworks(painter, image.size(), 0.3);
        }
        // The amber glow of burst 0 at its centre.
        const QColor glow = image.pixelColor(80, 66);
        QVERIFY(glow.alpha() > 0);
        // Checks only for a warm, non-transparent colour rather than exact values, which would
        // depend on antialiasing and blending.
        QVERIFY(glow.red() > glow.blue());
    }
};

// QTEST_MAIN supplies main. The moc include is needed because a Q_OBJECT class is defined in this
// .cpp.
QTEST_MAIN(RunPanelTest)
#include "tst_run_panel.moc"
