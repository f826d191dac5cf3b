#pragma once

#include <QtGlobal>

namespace morvane {

// "The latest call wins": each call takes a number; a reply whose number is
// no longer the latest changes nothing. `supersede` makes every call so far
// stale without starting one.
class LatestCall
{
public:
    using Id = quint64;

    Id begin() { return ++m_latest; }
    void supersede() { ++m_latest; }
    bool isLatest(Id call) const { return call == m_latest; }
    Id latest() const { return m_latest; }

private:
    Id m_latest = 0;
};

} // namespace morvane
