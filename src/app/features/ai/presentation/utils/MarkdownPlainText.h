#pragma once

#include <QString>

namespace morvane {

// The words of a Markdown text on one line, for one-line previews: no
// marks (`**`, backticks, `##`, list bullets), link and code texts kept,
// pictures dropped, raw HTML shown as written, white space collapsed.
QString markdownPlainText(const QString &markdown);

} // namespace morvane
