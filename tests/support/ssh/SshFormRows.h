#pragma once

#include <QString>

namespace morvane::test {

// The rows of a connect with one field left blank, for a `_data` table:
// columns host, username, secret (the password) and the message that refuses it.
// `blankHost` is the message for a blank host, which each caller words.
void addBlankFieldRows(const QString &blankHost);

} // namespace morvane::test
