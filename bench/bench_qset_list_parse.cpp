// Reading a large "/qsets" page into models, against a bare Boost.JSON
// parse of the same bytes. Prints the figures; asserts nothing.
#include "core/json/Json.h"
#include "features/qset/data/QSetRepository.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace morvane;

namespace {

// Builds a reply of `sets` entries with ids 1 to `sets`, in the service's envelope; pageSize
// equals `sets` and hasNext is false, so one page holds every set.
QByteArray sampleReply(int sets)
{
    QByteArray list;
    for (int i = 1; i <= sets; ++i) {
        // A comma before each entry but the first keeps the array valid.
        if (i > 1)
            list += ',';
        // Fields vary with the id: difficulty 1 to 5, questionCount 4 to 12, scope 2 on every
        // sixth, joined with progress on every third, isCurrent only on set 1; set 6 gets
        // difficulty 2 and 10 questions.
        list += "{\"id\":" + QByteArray::number(i) + ",\"title\":\"Python 基础语法 第" + QByteArray::number(i)
            + "套\",\"description\":"
              "\"从变量、输入输出到条件判断，一步步写出你的第一个程序。适合刚开始学习编程的同学。\""
              ",\"thumbnail\":\"qs/"
            + QByteArray::number(i) + ".png\",\"difficulty\":" + QByteArray::number(i % 5 + 1)
            + ",\"questionCount\":" + QByteArray::number(4 + i % 9) + ",\"visibleScope\":" + (i % 6 == 0 ? "2" : "1")
            + ",\"joined\":" + (i % 3 == 0 ? "true" : "false") + ",\"isCurrent\":" + (i == 1 ? "true" : "false")
            + (i % 3 == 0 ? ",\"progress\":{\"currentIndex\":3,\"total\":12,\"percent\":25.0}" : "") + "}";
    }
    return "{\"ok\":true,\"code\":0,\"msg\":\"ok\",\"data\":{\"list\":[" + list + "],\"total\":"
        + QByteArray::number(sets) + ",\"page\":1,\"pageSize\":" + QByteArray::number(sets) + ",\"hasNext\":false}}";
}

// Returns the middle of the sorted times, in milliseconds; `runs` must be at least 1, and 41 runs
// give index 20.
template<typename F>
double medianMs(int runs, F &&work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray bytes = sampleReply(2000);
    constexpr int runs = 41;
    // Takes a size from every run and is printed as the checksum, so each result reaches the
    // output.
    qsizetype sink = 0;

    const double bare = medianMs(runs, [&] {
        const auto parsed = json::parse(bytes);
        sink += qsizetype(parsed->as_object().size());
    });
    const double models = medianMs(runs, [&] {
        const auto parsed = json::parse(bytes);
        const auto page = QSetListResponse::fromJson(parsed->as_object().at("data"), 2000);
        sink += page.list.size();
    });

    QTextStream out(stdout);
    out << "reply: " << bytes.size() << " bytes, 2000 sets, median of " << runs << " runs\n";
    out << "bare Boost.JSON parse:      " << QString::number(bare, 'f', 2) << " ms\n";
    out << "parse + QSetListResponse:   " << QString::number(models, 'f', 2) << " ms\n";
    // Both sides parse, so at most 2x means building the models costs no more than the parse.
    out << "ratio:                      " << QString::number(models / bare, 'f', 2) << "x (goal <= 2x)\n";
    out << "(checksum " << sink << ")\n";
    return 0;
}
