/*
 * Wraps a text in FIRST STRONG ISOLATE and a final POP DIRECTIONAL ISOLATE while counting the
 * isolates the text itself opens. Stray pops are dropped, and one extra pop closes each isolate
 * left open.
 */
#include "shared/widgets/ServiceText.h"

namespace morvane {

namespace {

constexpr char16_t leftToRightIsolate = 0x2066;
constexpr char16_t firstStrongIsolate = 0x2068;
constexpr char16_t popDirectionalIsolate = 0x2069;

} // namespace

QString ServiceText::isolated(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString shown;
    shown.reserve(text.size() + 2);
    shown += QChar(firstStrongIsolate);
    qsizetype open = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= leftToRightIsolate && unit <= firstStrongIsolate) {
            ++open;
        } else if (unit == popDirectionalIsolate) {
            if (open == 0)
                continue;
            --open;
        }
        shown += c;
    }
    shown += QString(open + 1, QChar(popDirectionalIsolate));
    return shown;
}

} // namespace morvane
