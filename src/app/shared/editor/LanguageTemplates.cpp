/*
 * Maps a run-service language id to the editor's starting text and to its highlighting grammar.
 * Both functions compare the id exactly, case included, against the same aliases: python3/python,
 * c11/c, cpp17/cpp, javascript/js and golang/go, plus java and rust. An id added to one function
 * needs the same aliases in the other.
 */
#include "shared/editor/LanguageTemplates.h"

namespace morvane {

QString getDefaultCode(const QString &language)
{
    // Both spellings of each language test equal here; "Python3" with a capital matches nothing
    // and gets the fallback.
    if (language == u"python3" || language == u"python")
        return QStringLiteral("# 请在此输入代码\nprint(\"Hello, World!\")\n");
    if (language == u"c11" || language == u"c")
        return QStringLiteral("#include <stdio.h>\n\nint main() {\n    printf(\"Hello, World!\\n\");\n"
                              "    return 0;\n}\n");
    if (language == u"cpp17" || language == u"cpp")
        return QStringLiteral("#include <iostream>\nusing namespace std;\n\nint main() {\n"
                              "    cout << \"Hello, World!\" << endl;\n    return 0;\n}\n");
    if (language == u"java")
        return QStringLiteral("public class Main {\n    public static void main(String[] args) {\n"
                              "        System.out.println(\"Hello, World!\");\n    }\n}\n");
    if (language == u"javascript" || language == u"js")
        return QStringLiteral("// 请在此输入代码\nconsole.log(\"Hello, World!\");\n");
    if (language == u"golang" || language == u"go")
        return QStringLiteral("package main\n\nimport \"fmt\"\n\nfunc main() {\n"
                              "    fmt.Println(\"Hello, World!\")\n}\n");
    if (language == u"rust")
        return QStringLiteral("fn main() {\n    println!(\"Hello, World!\");\n}\n");
    return QStringLiteral("// 请在此输入代码\n");
}

LanguageMode getLanguageMode(const QString &language)
{
    // C and C++ ids share one grammar.
    if (language == u"c11" || language == u"c" || language == u"cpp17" || language == u"cpp")
        return LanguageMode::Cpp;
    if (language == u"java")
        return LanguageMode::Java;
    if (language == u"javascript" || language == u"js")
        return LanguageMode::JavaScript;
    if (language == u"golang" || language == u"go")
        return LanguageMode::Go;
    if (language == u"rust")
        return LanguageMode::Rust;
    // Python ids have no test of their own and reach this fallback together with every id not
    // listed above.
    return LanguageMode::Python;
}

} // namespace morvane
