#pragma once

#include <QByteArray>

namespace morvane {

// Stands in front of libvterm 0.1.4 and keeps from it the few byte sequences
// it mishandles, passing everything else on unchanged and in order, however
// the stream is cut into chunks:
// - a CSI with more than 16 parameters overruns its parser: the parameters
//   after the 16th are dropped;
// - a repeat (CSI b) with no character of some width to repeat never ends:
//   it is dropped;
// - a parameter longer than 9 digits overflows its number: the digits past
//   the 9th are dropped (leading zeros first);
// - UTF-8 for U+0080..U+009F (C1 controls) moves its cursor one column back
//   and loses the next character: it is dropped, also when controls or
//   escape sequences stand between its two bytes. To know a character's
//   bytes the filter holds each until it is complete, and hands on a
//   character cut short as the replacement character the emulator would
//   show for it.
class TerminalInputFilter
{
public:
    static constexpr int maxCsiParameters = 16;

    // Receives the bytes to hand on; asked, before a repeat is handed on,
    // whether the emulator has a character to repeat. The sink has by then
    // had every byte before the repeat.
    class Sink
    {
    public:
        virtual void pass(const char *bytes, qsizetype size) = 0;
        virtual bool canRepeat() const = 0;

    protected:
        ~Sink() = default;
    };

    void write(const char *bytes, qsizetype size, Sink &sink);

private:
    enum class State : quint8 { Ground, Escape, CsiLeader, CsiParameters, CsiIntermediates };

    void flushHeld(Sink &sink);
    void startEscape(Sink &sink);

    State m_state = State::Ground;
    // A character not yet complete, held so the emulator's decoder is never
    // left half-way through one when the filter must drop bytes.
    QByteArray m_utf8;
    int m_utf8Length = 0;
    qsizetype m_utf8From = -1; // where it starts in the chunk being written; -1 when not in it
    bool m_dropping = false; // inside parameters past the 16th
    bool m_intermediates = false;
    bool m_leader = false;
    int m_separators = 0;
    int m_digits = 0; // of the current parameter
    qsizetype m_digitsAt = 0; // where they start in m_held
    QByteArray m_held; // an escape or CSI sequence not yet complete
};

} // namespace morvane
