#include "core/network/BodyParser.h"

namespace morvane {

namespace {

// The bytes of the character a lead byte starts; 1 for anything else, which
// the parser judges itself.
qsizetype characterLength(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Where the character the bytes end inside begins; `size` when they end on
// a boundary.
qsizetype unfinishedFrom(const char *data, qsizetype size)
{
    // A character is at most four bytes: its lead is among the last four.
    for (qsizetype i = size - 1; i >= 0 && i >= size - 4; --i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte
        return i + characterLength(byte) > size ? i : size;
    }
    return size;
}

} // namespace

void BodyParser::write(QByteArrayView piece)
{
    if (m_failed || piece.isEmpty())
        return;
    const char *data = piece.data();
    qsizetype size = piece.size();
    if (!m_partial.isEmpty()) {
        // Completes the character the last piece ended inside.
        const qsizetype missing = characterLength(static_cast<unsigned char>(m_partial.front())) - m_partial.size();
        const qsizetype taken = std::min(missing, size);
        m_partial.append(data, taken);
        data += taken;
        size -= taken;
        if (taken < missing)
            return;
        hand(m_partial.constData(), m_partial.size());
        m_partial.clear();
    }
    const qsizetype whole = unfinishedFrom(data, size);
    hand(data, whole);
    m_partial.append(data + whole, size - whole);
}

std::optional<json::value> BodyParser::finish()
{
    if (!m_partial.isEmpty()) {
        // The body ends inside a character: not UTF-8, so not JSON.
        m_failed = true;
        m_partial.clear();
    }
    if (m_failed)
        return std::nullopt;
    boost::system::error_code error;
    m_parser.finish(error);
    if (error) {
        m_failed = true;
        return std::nullopt;
    }
    return m_parser.release();
}

void BodyParser::reset()
{
    m_parser.reset();
    m_partial.clear();
    m_failed = false;
}

void BodyParser::hand(const char *data, qsizetype size)
{
    if (m_failed || size == 0)
        return;
    boost::system::error_code error;
    m_parser.write(data, size_t(size), error);
    m_failed = bool(error);
}

} // namespace morvane
