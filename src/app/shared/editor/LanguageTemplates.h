#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvane {

namespace CodeLanguage {
Q_NAMESPACE
QML_ELEMENT
// Highlighting grammars of the code editor.
enum class Mode { Python, Cpp, Java, JavaScript, Go, Rust };
Q_ENUM_NS(Mode)
} // namespace CodeLanguage

using LanguageMode = CodeLanguage::Mode;

// Starting text of the editor for a run-service language id. Ids match
// exactly; an id we have no template for gets a bare comment line.
QString getDefaultCode(const QString &language);

// Grammar for a language id; Python for ids we do not know.
LanguageMode getLanguageMode(const QString &language);

} // namespace morvane
