/*
 * Checks the JSON helper layer: parsing text into json::value, three integer readers that differ
 * in what they accept, a loose boolean reader, textOf's rendering of any value as text, strict
 * field readers that throw json::JsonTypeError on a wrong kind, unwrapping of an envelope's data,
 * and serialization. The data-driven slots pair each input with the reading every reader should
 * give. Each *_data slot must declare its columns with the same names and types its test slot
 * fetches. Most checks parse literal text first and then read the resulting value.
 */
#include "core/json/Json.h"

#include <QTest>

using namespace morvane;

// QTest columns and QFETCH can only carry types known to the meta-type system, so the optional
// results need declaring before any row uses them.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<bool>)

class JsonReadersTest : public QObject
{
    Q_OBJECT
private:
    // Dereferences the parse result unchecked, so it is only given literal text that is valid
    // JSON.
    static json::value parsed(const char *text) { return *json::parse(QByteArray(text)); }

private slots:
    // Strict asInteger takes only JSON integers. asIntegerOrText also takes numeric text.
    // asIntegerLoose also takes fractional numbers, dropping the fraction.
    void integers_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<std::optional<qint64>>("strict");
        QTest::addColumn<std::optional<qint64>>("orText");
        QTest::addColumn<std::optional<qint64>>("loose");
        // An empty optional marks a reader that refuses the input.
        const std::optional<qint64> none;
        QTest::newRow("integer") << QByteArray("130") << std::optional<qint64>(130) << std::optional<qint64>(130)
                                 << std::optional<qint64>(130);
        QTest::newRow("fraction literal") << QByteArray("130.0") << none << none << std::optional<qint64>(130);
        // -2.7 reads as -2, not -3: the fraction is cut toward zero rather than rounded down.
        QTest::newRow("negative fraction") << QByteArray("-2.7") << none << none << std::optional<qint64>(-2);
        QTest::newRow("numeric text") << QByteArray("\"42\"") << none << std::optional<qint64>(42)
                                      << std::optional<qint64>(42);
        // The spaces around " 7 " are trimmed before the text is read as 7.
        QTest::newRow("text with spaces")
            << QByteArray("\" 7 \"") << none << std::optional<qint64>(7) << std::optional<qint64>(7);
        QTest::newRow("non-numeric text") << QByteArray("\"x1\"") << none << none << none;
        QTest::newRow("boolean") << QByteArray("true") << none << none << none;
        QTest::newRow("null") << QByteArray("null") << none << none << none;
        QTest::newRow("list") << QByteArray("[1]") << none << none << none;
    }
    void integers()
    {
        QFETCH(QByteArray, input);
        QFETCH(std::optional<qint64>, strict);
        QFETCH(std::optional<qint64>, orText);
        QFETCH(std::optional<qint64>, loose);
        // Every row's input is valid JSON, so the parse result is present and safe to dereference
        // here.
        const auto v = *json::parse(input);
        QCOMPARE(json::asInteger(&v), strict);
        QCOMPARE(json::asIntegerOrText(&v), orText);
        QCOMPARE(json::asIntegerLoose(&v), loose);
    }

    // A non-zero number reads as true (2 included) and 0 as false. Of text, only "true", "1",
    // "false" and "0" are read. "yes" and null give an empty optional.
    void looseBooleans_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("true") << QByteArray("true") << std::optional<bool>(true);
        QTest::newRow("false") << QByteArray("false") << std::optional<bool>(false);
        QTest::newRow("one") << QByteArray("1") << std::optional<bool>(true);
        QTest::newRow("two") << QByteArray("2") << std::optional<bool>(true);
        QTest::newRow("zero") << QByteArray("0") << std::optional<bool>(false);
        QTest::newRow("text true") << QByteArray("\"true\"") << std::optional<bool>(true);
        QTest::newRow("text 1") << QByteArray("\"1\"") << std::optional<bool>(true);
        QTest::newRow("text false") << QByteArray("\"false\"") << std::optional<bool>(false);
        QTest::newRow("text 0") << QByteArray("\"0\"") << std::optional<bool>(false);
        QTest::newRow("text yes") << QByteArray("\"yes\"") << std::optional<bool>();
        QTest::newRow("null") << QByteArray("null") << std::optional<bool>();
    }
    void looseBooleans()
    {
        QFETCH(QByteArray, input);
        QFETCH(std::optional<bool>, expected);
        const auto v = *json::parse(input);
        QCOMPARE(json::asBoolLoose(&v), expected);
    }

    void textForms()
    {
        // textOf gives a string's content without quotes, a number or boolean as its JSON text,
        // and a nested object in compact JSON. Null and a missing field both give an empty
        // optional.
        const auto v = parsed(R"({"s":"a","n":12,"f":1.5,"b":false,"z":null,"o":{"k":[1]}})");
        const auto &o = v.as_object();
        QCOMPARE(json::textOf(json::field(o, "s")), std::optional<QString>("a"));
        QCOMPARE(json::textOf(json::field(o, "n")), std::optional<QString>("12"));
        QCOMPARE(json::textOf(json::field(o, "b")), std::optional<QString>("false"));
        QCOMPARE(json::textOf(json::field(o, "z")), std::optional<QString>());
        QCOMPARE(json::textOf(json::field(o, "missing")), std::optional<QString>());
        QCOMPARE(json::textOf(json::field(o, "o")), std::optional<QString>(R"({"k":[1]})"));
    }

    void strictReadersThrowOnWrongKinds()
    {
        // Each field holds a kind its reader refuses: "id" is text, "name" a number, "flag" a
        // number, "list" an object.
        const auto v = parsed(R"({"id":"1","name":5,"flag":1,"opt":null,"list":{}})");
        const auto &o = v.as_object();
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, json::requireInteger(o, "id"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, json::requireString(o, "name"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, json::optionalBool(o, "flag"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, json::requireArray(o, "list"));
        // A required field that is absent throws the same error type as a present field of the
        // wrong kind.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, json::requireString(o, "absent"));
        // The optional readers treat null and absence alike as empty, yet still throw when the
        // field is present with the wrong kind.
        QCOMPARE(json::optionalString(o, "opt"), std::optional<QString>());
        QCOMPARE(json::optionalString(o, "absent"), std::optional<QString>());
        QVERIFY(!json::optionalArray(o, "opt") && !json::optionalObject(o, "absent"));
        // optionalObject returns a pointer into the parsed object itself, so it is compared by
        // address.
        QCOMPARE(json::optionalObject(o, "list"), &o.at("list").as_object());
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, json::optionalArray(o, "list"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, json::optionalObject(o, "id"));
    }

    // The envelope's data: absent or null reads as an empty object, another
    // kind than an object is a reply of the wrong shape.
    void envelopeData()
    {
        // One key, "a", in data gives a size of 1.
        QCOMPARE(json::envelopeObject(parsed(R"({"ok":true,"data":{"a":1}})")).size(), 1u);
        QVERIFY(json::envelopeObject(parsed(R"({"ok":true})")).empty());
        QVERIFY(json::envelopeObject(parsed(R"({"ok":true,"data":null})")).empty());
        // A top-level value that is not an object also reads as an empty object rather than
        // throwing.
        QVERIFY(json::envelopeObject(parsed("[1]")).empty());
        // envelopeData hands back data of any kind, while envelopeObject throws when data is text.
        QVERIFY(json::envelopeData(parsed(R"({"data":[1]})")).is_array());
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, json::envelopeObject(parsed(R"({"data":"x"})")));
    }

    void keepsKeyOrderAndScalars()
    {
        // Keys come back in the order they were parsed ("b" before "a"), not sorted.
        QCOMPARE(json::serialize(parsed(R"({"b":1,"a":2})")), QByteArray(R"({"b":1,"a":2})"));
        // A bare scalar is a complete document. A bare word is refused with an empty optional, not
        // an exception.
        QVERIFY(json::parse("42").has_value());
        QVERIFY(!json::parse("hello").has_value());
        // Multi-byte UTF-8 text survives the trip from parsed string to QString.
        QCOMPARE(json::toQString(parsed("\"中文\"").as_string()), QString("中文"));
    }
};

// Runs the slots without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(JsonReadersTest)
#include "tst_json_readers.moc"
