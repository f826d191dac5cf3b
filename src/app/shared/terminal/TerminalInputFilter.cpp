#include "shared/terminal/TerminalInputFilter.h"

#include <algorithm>

namespace morvane {

namespace {

constexpr char esc = 0x1b;
// A held sequence longer than this is handed on as it stands. With the digit
// cap a CSI without leader or intermediates stays below it, so what is handed
// on early is never a plain repeat.
constexpr qsizetype heldLimit = 256;
// libvterm adds digits into a long without a bound; more than this many
// carry no meaning for a terminal.
constexpr int maxDigits = 9;

bool isDigit(uchar c)
{
    return c >= '0' && c <= '9';
}

constexpr char replacement[] = "\xef\xbf\xbd"; // U+FFFD

// The bytes of a character its first byte announces, as the emulator counts
// them; 0 for a byte that starts none.
int utf8Length(uchar c)
{
    if (c >= 0xc0 && c <= 0xdf)
        return 2;
    if (c >= 0xe0 && c <= 0xef)
        return 3;
    if (c >= 0xf0 && c <= 0xf7)
        return 4;
    if (c >= 0xf8 && c <= 0xfb)
        return 5;
    if (c >= 0xfc && c <= 0xfd)
        return 6;
    return 0;
}

// The longest sequence the filter lets through without holding it.
constexpr qsizetype untouchedLimit = 64;

bool isIntermediate(uchar c)
{
    return c >= 0x20 && c <= 0x2f;
}

// The length of the whole escape sequence or multi-byte character at `bytes`
// when the filter would hand it on unchanged; 0 when it needs a closer look
// (a sequence to mend, a repeat, a C1 character, or one the chunk cuts off).
qsizetype untouchedLength(const char *bytes, qsizetype size)
{
    const auto at = [&](qsizetype i) { return uchar(bytes[i]); };
    if (at(0) != esc) {
        const int length = utf8Length(at(0));
        if (length < 2)
            return 1;
        if (length > size || (at(0) == 0xc2 && at(1) <= 0x9f))
            return 0;
        for (int i = 1; i < length; ++i) {
            if (at(i) < 0x80 || at(i) > 0xbf)
                return 0;
        }
        return length;
    }
    const qsizetype end = std::min(size, untouchedLimit);
    qsizetype i = 1;
    while (i < end && isIntermediate(at(i)))
        ++i;
    if (i == end)
        return 0;
    if (at(i) != '[')
        return at(i) >= 0x30 && at(i) <= 0x7e ? i + 1 : 0;
    ++i;
    while (i < end && at(i) >= 0x3c && at(i) <= 0x3f)
        ++i;
    int separators = 0;
    int digits = 0;
    for (; i < end; ++i) {
        if (isDigit(at(i))) {
            if (++digits > maxDigits)
                return 0;
        } else if (at(i) == ';' || at(i) == ':') {
            if (++separators == TerminalInputFilter::maxCsiParameters)
                return 0;
            digits = 0;
        } else {
            break;
        }
    }
    while (i < end && isIntermediate(at(i)))
        ++i;
    if (i == end || at(i) < 0x40 || at(i) > 0x7e || at(i) == 'b')
        return 0;
    return i + 1;
}

} // namespace

void TerminalInputFilter::flushHeld(Sink &sink)
{
    if (!m_held.isEmpty())
        sink.pass(m_held.constData(), m_held.size());
    m_held.resize(0);
}

void TerminalInputFilter::startEscape(Sink &)
{
    // An escape cancels the sequence in progress. Dropping what was held does
    // what the emulator would do with it, without leaving it waiting for the
    // rest of a sequence that the filter then lets through as plain bytes.
    m_held.resize(0);
    m_held.append(esc);
    m_state = State::Escape;
    m_intermediates = false;
}

void TerminalInputFilter::write(const char *bytes, qsizetype size, Sink &sink)
{
    // Plain text between sequences is handed on in runs, not byte by byte.
    qsizetype run = 0;
    const auto passRun = [&](qsizetype end) {
        if (end > run)
            sink.pass(bytes + run, end - run);
    };
    for (qsizetype i = 0; i < size; ++i) {
        // Plain text, and whole sequences and characters that need nothing
        // of the filter, stay in the run: the emulator gets it in one piece.
        if (m_state == State::Ground && m_utf8.isEmpty()) {
            for (;;) {
                while (i < size && uchar(bytes[i]) != esc && uchar(bytes[i]) < 0xc0)
                    ++i;
                if (i == size)
                    break;
                const qsizetype length = untouchedLength(bytes + i, size - i);
                if (length == 0)
                    break;
                i += length;
            }
            if (i == size)
                break;
        }
        const uchar c = uchar(bytes[i]);
        if (m_state == State::Ground) {
            if (!m_utf8.isEmpty()) {
                const qsizetype heldStart = m_utf8From >= 0 ? m_utf8From : i;
                if (c < 0x20 || c == 0x7f) {
                    // The emulator's decoder waits through controls and whole
                    // escape sequences for the rest of a character: the
                    // control goes first, the character stays held.
                    passRun(heldStart);
                    m_utf8From = -1;
                    run = i + 1;
                    if (c == esc)
                        startEscape(sink);
                    else
                        sink.pass(bytes + i, 1);
                    continue;
                }
                if (c >= 0x80 && c <= 0xbf) {
                    m_utf8.append(char(c));
                    if (m_utf8From < 0)
                        run = i + 1; // the byte lives in m_utf8 now
                    if (m_utf8.size() == 2 && uchar(m_utf8.at(0)) == 0xc2 && c <= 0x9f) {
                        // U+0080..U+009F
                        passRun(heldStart);
                        run = i + 1;
                        m_utf8.resize(0);
                        m_utf8From = -1;
                    } else if (m_utf8.size() == m_utf8Length) {
                        if (m_utf8From < 0) {
                            sink.pass(m_utf8.constData(), m_utf8.size());
                            run = i + 1;
                        }
                        m_utf8.resize(0);
                        m_utf8From = -1;
                    }
                    continue;
                }
                // Cut short: the emulator shows one replacement character
                // for it, and then reads this byte afresh.
                passRun(heldStart);
                sink.pass(replacement, sizeof(replacement) - 1);
                run = i;
                m_utf8.resize(0);
                m_utf8From = -1;
            }
            if (c == esc) {
                passRun(i);
                startEscape(sink);
                run = i + 1;
            } else if (const int length = utf8Length(c); length > 1) {
                m_utf8.append(char(c));
                m_utf8Length = length;
                m_utf8From = i;
            }
            continue;
        }

        // Inside an escape or CSI sequence: held until it is complete.
        run = i + 1;
        if (c == 0x18 || c == 0x1a) { // CAN, SUB: the sequence is abandoned
            m_held.append(char(c));
            flushHeld(sink);
            m_state = State::Ground;
            continue;
        }
        if (c == esc) {
            startEscape(sink);
            continue;
        }
        if (c == 0x00 || c == 0x7f) // ignored by the parser in any state
            continue;
        if (c < 0x20) {
            // A control inside a sequence acts at once; the sequence acts
            // only at its final byte, so handing it on first keeps the order.
            sink.pass(bytes + i, 1);
            continue;
        }
        if (m_held.size() > heldLimit) {
            flushHeld(sink);
            m_digitsAt = 0;
        }

        switch (m_state) {
        case State::Ground:
            break;
        case State::Escape:
            m_held.append(char(c));
            // libvterm starts a CSI at '[' even after intermediates ("ESC - [").
            if (c == '[') {
                m_state = State::CsiLeader;
                m_leader = m_intermediates = m_dropping = false;
                m_separators = m_digits = 0;
            } else if (isIntermediate(c)) {
                m_intermediates = true;
            } else if (c >= 0x30 && c <= 0x7e) {
                flushHeld(sink);
                m_state = State::Ground;
            }
            continue;
        case State::CsiLeader:
            if (c >= 0x3c && c <= 0x3f) {
                m_leader = true;
                m_held.append(char(c));
                continue;
            }
            m_state = State::CsiParameters;
            [[fallthrough]];
        case State::CsiParameters:
            if (isDigit(c) || c == ';' || c == ':') {
                if (m_dropping)
                    continue;
                if (isDigit(c)) {
                    if (m_digits == 0)
                        m_digitsAt = m_held.size();
                    if (m_digits == maxDigits) {
                        // Past the cap a leading zero makes way (the value stays);
                        // without one the digit goes.
                        if (m_digitsAt >= m_held.size() || m_held.at(m_digitsAt) != '0')
                            continue;
                        m_held.remove(m_digitsAt, 1);
                        --m_digits;
                    }
                    ++m_digits;
                } else if (++m_separators == maxCsiParameters) {
                    m_dropping = true;
                    continue;
                } else {
                    m_digits = 0;
                }
                m_held.append(char(c));
                continue;
            }
            m_state = State::CsiIntermediates;
            [[fallthrough]];
        case State::CsiIntermediates:
            if (isIntermediate(c)) {
                m_intermediates = true;
                m_held.append(char(c));
                continue;
            }
            if (c == 'b' && !m_leader && !m_intermediates && !sink.canRepeat()) {
                m_held.resize(0);
            } else {
                // A final byte, or a byte that ends the sequence as invalid.
                m_held.append(char(c));
                flushHeld(sink);
            }
            m_state = State::Ground;
            continue;
        }
    }
    if (m_state == State::Ground)
        passRun(m_utf8From >= 0 ? m_utf8From : size);
    m_utf8From = -1;
}

} // namespace morvane
