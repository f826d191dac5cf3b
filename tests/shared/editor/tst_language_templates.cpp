/*
 * Checks the starter code and highlighting mode looked up for each language id. Both lookups match
 * ids exactly, with case and surrounding spaces counting. An unknown id gets a comment-only
 * template and Python mode.
 */
#include "shared/editor/LanguageTemplates.h"

#include <QTest>

using morvane::LanguageMode;

class LanguageTemplatesTest : public QObject
{
    Q_OBJECT
private slots:
    void templatePerLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        // The Python, JavaScript and fallback templates start with the same comment text, each in
        // its language's comment syntax.
        const QString python = QStringLiteral("# 请在此输入代码\nprint(\"Hello, World!\")\n");
        const QString c =
            QStringLiteral("#include <stdio.h>\n\nint main() {\n    printf(\"Hello, World!\\n\");\n    return 0;\n}\n");
        const QString cpp = QStringLiteral("#include <iostream>\nusing namespace std;\n\nint main() {\n"
                                           "    cout << \"Hello, World!\" << endl;\n    return 0;\n}\n");
        const QString java = QStringLiteral("public class Main {\n    public static void main(String[] args) {\n"
                                            "        System.out.println(\"Hello, World!\");\n    }\n}\n");
        const QString js = QStringLiteral("// 请在此输入代码\nconsole.log(\"Hello, World!\");\n");
        const QString go =
            QStringLiteral("package main\n\nimport \"fmt\"\n\nfunc main() {\n    fmt.Println(\"Hello, World!\")\n}\n");
        const QString rust = QStringLiteral("fn main() {\n    println!(\"Hello, World!\");\n}\n");
        // Returned for any id not in the table, including the empty one.
        const QString fallback = QStringLiteral("// 请在此输入代码\n");
        QTest::newRow("python3") << "python3" << python;
        QTest::newRow("python") << "python" << python;
        QTest::newRow("c11") << "c11" << c;
        QTest::newRow("c") << "c" << c;
        QTest::newRow("cpp17") << "cpp17" << cpp;
        QTest::newRow("cpp") << "cpp" << cpp;
        QTest::newRow("java") << "java" << java;
        QTest::newRow("javascript") << "javascript" << js;
        QTest::newRow("js") << "js" << js;
        QTest::newRow("golang") << "golang" << go;
        QTest::newRow("go") << "go" << go;
        QTest::newRow("rust") << "rust" << rust;
        QTest::newRow("unknown id") << "kotlin" << fallback;
        // Only the lower-case id matches, so a capitalised form falls back.
        QTest::newRow("case matters") << "Python3" << fallback;
        QTest::newRow("spaces matter") << " java" << fallback;
        QTest::newRow("empty id") << "" << fallback;
    }
    void templatePerLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QCOMPARE(morvane::getDefaultCode(language), code);
    }

    // The C template's printf holds a backslash and an n, not a line break.
    void cTemplateKeepsTheEscapeAsTwoCharacters()
    {
        const QString code = morvane::getDefaultCode(QStringLiteral("c"));
        // In the QStringLiteral the sequence \\n is a backslash followed by n, so the template
        // holds the two-character escape for the C compiler.
        QVERIFY(code.contains(QStringLiteral("World!\\n\");")));
        // Six line breaks come from the six code lines; the printf escape adds none, because it is
        // not a newline character.
        QCOMPARE(code.count(u'\n'), 6);
    }

    void modePerLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<LanguageMode>("mode");
        QTest::newRow("python3") << "python3" << LanguageMode::Python;
        QTest::newRow("python") << "python" << LanguageMode::Python;
        // Both C ids share the C++ highlighting mode.
        QTest::newRow("c11") << "c11" << LanguageMode::Cpp;
        QTest::newRow("c") << "c" << LanguageMode::Cpp;
        QTest::newRow("cpp17") << "cpp17" << LanguageMode::Cpp;
        QTest::newRow("cpp") << "cpp" << LanguageMode::Cpp;
        QTest::newRow("java") << "java" << LanguageMode::Java;
        QTest::newRow("javascript") << "javascript" << LanguageMode::JavaScript;
        QTest::newRow("js") << "js" << LanguageMode::JavaScript;
        QTest::newRow("golang") << "golang" << LanguageMode::Go;
        QTest::newRow("go") << "go" << LanguageMode::Go;
        QTest::newRow("rust") << "rust" << LanguageMode::Rust;
        // Unknown ids fall back to Python here, while getDefaultCode falls back to its
        // comment-only template.
        QTest::newRow("unknown id") << "kotlin" << LanguageMode::Python;
        QTest::newRow("case matters") << "Java" << LanguageMode::Python;
        QTest::newRow("spaces matter") << "rust " << LanguageMode::Python;
    }
    void modePerLanguage()
    {
        QFETCH(QString, language);
        QFETCH(LanguageMode, mode);
        QCOMPARE(morvane::getLanguageMode(language), mode);
    }
};

// No widgets or text documents are used, so a guiless application object is enough.
QTEST_GUILESS_MAIN(LanguageTemplatesTest)
#include "tst_language_templates.moc"
