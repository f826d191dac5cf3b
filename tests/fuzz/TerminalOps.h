#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace morvane::fuzz {

// What a terminal target does with one input. The input is bytes from the
// host, cut by 0xFE (which no UTF-8 text holds) into segments; every segment
// after the first starts with an action byte and its arguments, the rest of
// it is written to the terminal. A plain byte stream is one write.
struct TerminalActions
{
    virtual ~TerminalActions() = default;
    virtual void write(const QByteArray &bytes) = 0;
    virtual void resize(int columns, int rows) = 0;
    virtual void scroll(int notches) = 0;
    virtual void select(int fromRow, int fromColumn, int toRow, int toColumn) = 0;
    virtual void key(int keyIndex, int modifiers) = 0;
};

inline void runTerminalInput(const uint8_t *data, size_t size, TerminalActions &actions)
{
    constexpr uint8_t cut = 0xFE;
    size_t at = 0;
    bool first = true;
    while (at <= size) {
        size_t end = at;
        while (end < size && data[end] != cut)
            ++end;
        const uint8_t *segment = data + at;
        size_t length = end - at;
        auto arg = [&](size_t i) { return i < length ? segment[i] : uint8_t(0); };
        size_t used = 0;
        if (!first) {
            switch (arg(0) % 4) {
            case 0:
                actions.resize(1 + arg(1) % 200, 1 + arg(2) % 80);
                used = 3;
                break;
            case 1:
                actions.scroll(int(int8_t(arg(1))));
                used = 2;
                break;
            case 2:
                actions.select(int(int8_t(arg(1))), arg(2), int(int8_t(arg(3))), arg(4));
                used = 5;
                break;
            default:
                actions.key(arg(1), arg(2));
                used = 3;
                break;
            }
        }
        if (used < length)
            actions.write(QByteArray(reinterpret_cast<const char *>(segment + used), qsizetype(length - used)));
        first = false;
        at = end + 1;
    }
}

} // namespace morvane::fuzz
