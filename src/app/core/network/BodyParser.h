#pragma once

#include "core/json/Json.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace morvane {

// Parses a JSON body piece by piece as it arrives. The parser is only ever
// handed whole UTF-8 characters: a piece that ends inside one keeps its
// first bytes until the next piece completes it (Boost.JSON 1.81 overruns
// its buffer when a piece ends inside a character of a long string).
class BodyParser
{
public:
    void write(QByteArrayView piece);
    // The value once the whole body was written; none when it is not JSON.
    std::optional<json::value> finish();
    // Whether what came so far can no longer be JSON.
    bool failed() const { return m_failed; }
    void reset();

private:
    void hand(const char *data, qsizetype size);

    boost::json::stream_parser m_parser;
    // The first bytes of a character the last piece ended inside.
    QByteArray m_partial;
    bool m_failed = false;
};

} // namespace morvane
