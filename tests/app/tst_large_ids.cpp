// Ids past 32 bits keep every digit from the reply to what QML reads, and
// from a route builder to the page property the router hands over.

#include "core/json/Json.h"
#include "core/router/RouteNames.h"
#include "core/router/RouteTable.h"
#include "core/utils/Ids.h"
#include "features/ai/data/models/AiModels.h"
#include "features/auth/data/models/User.h"
#include "features/badge/presentation/providers/BadgeListModel.h"
#include "features/family/presentation/providers/FamilyMemberListModel.h"
#include "features/learning_path/data/models/LearningPath.h"
#include "features/learning_path/presentation/providers/AbilityGroupModel.h"
#include "features/news/presentation/providers/NewsListModel.h"
#include "features/notice/presentation/providers/NoticeListModel.h"
#include "features/qset/data/models/QSetQuestion.h"
#include "features/qset/presentation/providers/QSetListModel.h"
#include "features/question/data/models/Question.h"
#include "features/question/presentation/providers/FavoriteQuestionListModel.h"
#include "features/store/presentation/pages/StoreAddressListModel.h"
#include "features/store/presentation/providers/StoreCartItemModel.h"
#include "features/store/presentation/providers/StoreOrderModels.h"
#include "features/store/presentation/providers/StoreProductListModel.h"

#include <QTest>

#include <functional>

namespace morvane {

namespace {

// What QML reads for the id of one item given as a JSON object.
using ReadBack = std::function<QVariant(const json::value &item)>;

json::value itemOf(const char *pattern, qint64 id)
{
    return *json::parse(QString::fromLatin1(pattern).arg(id).toUtf8());
}

// The role `role` of the first row of a model filled with `fill`.
template<typename Model>
QVariant firstRow(const QByteArray &role, const std::function<void(Model &)> &fill)
{
    Model model;
    fill(model);
    return model.data(model.index(0), model.roleNames().key(role));
}

template<typename Gadget>
QVariant gadgetProperty(const Gadget &gadget, const char *name)
{
    const QMetaObject &meta = Gadget::staticMetaObject;
    return meta.property(meta.indexOfProperty(name)).readOnGadget(&gadget);
}

struct Journey
{
    const char *name;
    const char *item; // the reply's item, "%1" standing for the id
    ReadBack read;
};

const QList<Journey> &journeys()
{
    static const QList<Journey> all{
        {"set", R"({"id":%1,"title":"t"})",
         [](const json::value &v) {
             return firstRow<QSetListModel>("qsetId", [&](auto &m) { m.reset({QSet::fromJson(v)}); });
         }},
        {"set's question", R"({"id":%1,"title":"t"})",
         [](const json::value &v) { return gadgetProperty(QSetQuestion::fromJson(v), "id"); }},
        {"question", R"({"id":%1,"title":"t"})",
         [](const json::value &v) { return gadgetProperty(Question::fromJson(v), "id"); }},
        {"favourite question", R"({"id":%1,"title":"t"})",
         [](const json::value &v) {
             return firstRow<FavoriteQuestionListModel>(
                 "questionId", [&](auto &m) { m.reset({FavoriteQuestionItem::fromJson(v.as_object())}); });
         }},
        {"news", R"({"id":%1,"title":"t"})",
         [](const json::value &v) {
             return firstRow<NewsListModel>("newsId", [&](auto &m) { m.reset({NewsItem::fromJson(v)}); });
         }},
        {"notice", R"({"id":%1,"title":"t"})",
         [](const json::value &v) {
             return firstRow<NoticeListModel>("noticeId", [&](auto &m) { m.reset({NoticeItem::fromJson(v)}); });
         }},
        {"badge", R"({"id":%1,"name":"n"})",
         [](const json::value &v) {
             return firstRow<BadgeListModel>("badgeId", [&](auto &m) { m.reset({Badge::fromJson(v)}); });
         }},
        {"order", R"({"id":%1})",
         [](const json::value &v) {
             return firstRow<StoreOrderListModel>(
                 "orderId", [&](auto &m) { m.reset({StoreOrderSummary::fromJson(v.as_object())}); });
         }},
        {"cart line", R"({"id":%1,"productId":2,"count":1})",
         [](const json::value &v) {
             return firstRow<StoreCartItemModel>("cartId",
                                                 [&](auto &m) { m.reset({StoreCartItem::fromJson(v.as_object())}); });
         }},
        {"product", R"({"id":%1,"title":"t"})",
         [](const json::value &v) {
             return firstRow<StoreProductListModel>(
                 "productId", [&](auto &m) { m.reset({StoreProductSummary::fromJson(v.as_object())}); });
         }},
        {"address", R"({"id":%1,"username":"u"})",
         [](const json::value &v) {
             return firstRow<StoreAddressListModel>(
                 "addressId", [&](auto &m) { m.setAddresses({StoreAddress::fromJson(v.as_object())}); });
         }},
        {"family binding", R"({"bindingId":%1,"nickname":"n"})",
         [](const json::value &v) {
             return firstRow<FamilyMemberListModel>(
                 "bindingId", [&](auto &m) { m.setMembers({}, {FamilyMember::fromJson(v, FamilyRole::Child)}); });
         }},
        {"user", R"({"id":%1,"nickname":"n","vipLevel":"FREE"})",
         [](const json::value &v) { return gadgetProperty(User::fromJson(v), "id"); }},
        {"learning-path group", R"({"id":%1,"name":"g"})",
         [](const json::value &v) {
             return firstRow<AbilityGroupModel>("groupId",
                                                [&](auto &m) { m.reset({AbilityGroup::fromJson(v.as_object())}); });
         }},
        {"learning-path node", R"({"id":%1,"name":"n"})",
         [](const json::value &v) { return gadgetProperty(AbilityNode::fromJson(v.as_object()), "id"); }},
        {"node's bound set", R"({"id":1,"question_set_id":%1})",
         [](const json::value &v) {
             return LearningPathNodeBind::fromJson(v.as_object(), QString()).toVariant().value(u"questionSetId"_qs);
         }},
        {"conversation's question", R"({"conversationId":"c-1","questionId":%1})",
         [](const json::value &v) { return QVariant(*AiConversation::fromJson(v.as_object()).questionId); }},
    };
    return all;
}

const QList<qint64> largeIds{3000000000, 4294967297, (qint64(1) << 53) - 1};

using Build = QString (*)(qint64);

} // namespace

class LargeIdsTest : public QObject
{
    Q_OBJECT
private slots:
    // Each reply's id reaches QML as a number equal to it: as a 64-bit integer
    // and as the double a JS number is.
    void replyToQml_data()
    {
        QTest::addColumn<int>("journey");
        QTest::addColumn<qint64>("id");
        for (int i = 0; i < journeys().size(); ++i) {
            for (const qint64 id : largeIds)
                QTest::addRow("%s %lld", journeys().at(i).name, id) << i << id;
        }
    }
    void replyToQml()
    {
        QFETCH(int, journey);
        QFETCH(qint64, id);
        const Journey &path = journeys().at(journey);
        const QVariant value = path.read(itemOf(path.item, id));
        QVERIFY2(value.isValid(), "no id read");
        // An id QML reads as a number is a double; QVariant would round it
        // on the way to an integer, so it is read back exactly.
        const qint64 read = value.typeId() == QMetaType::Double ? qint64(value.toDouble()) : value.toLongLong();
        QCOMPARE(read, id);
        QCOMPARE(value.toDouble(), double(id));
    }

    // A JS number becomes the id it names, also where a rounding conversion
    // (adding one half) would step onto the neighbour; what names no id
    // exactly is none.
    void numberFromQml_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<qint64>("id");
        QTest::newRow("3000000000") << 3000000000.0 << qint64(3000000000);
        QTest::newRow("2^53 - 1") << 9007199254740991.0 << (qint64(1) << 53) - 1;
        QTest::newRow("2^52 + 1") << 4503599627370497.0 << (qint64(1) << 52) + 1;
        QTest::newRow("negative") << -4503599627370497.0 << -(qint64(1) << 52) - 1;
        QTest::newRow("past 2^53") << 9007199254740994.0 << qint64(0);
        QTest::newRow("fraction") << 7.5 << qint64(0);
        QTest::newRow("NaN") << qQNaN() << qint64(0);
        QTest::newRow("infinity") << qInf() << qint64(0);
    }
    void numberFromQml()
    {
        QFETCH(double, number);
        QFETCH(qint64, id);
        QCOMPARE(idFromQml(number), id);
        QCOMPARE(idFromVariant(QVariant(number)).value_or(0), id);
        QCOMPARE(idFromVariant(QVariant::fromValue(nullptr)), std::nullopt);
    }

    // A location built for an id opens the route with that id, exactly.
    void routeKeepsTheId_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("route");
        QTest::addColumn<qint64>("id");
        const std::pair<const char *, Build> builders[] = {
            {"qset-detail", [](qint64 id) { return RouteNames::qsetDetail(id); }},
            {"question-detail", [](qint64 id) { return RouteNames::questionDetail(id); }},
            {"news-detail", RouteNames::newsDetail},
            {"notice-detail", RouteNames::noticeDetail},
            {"store-product-detail", RouteNames::storeProductDetail},
            {"store-order-detail", RouteNames::storeOrderDetail},
        };
        for (const auto &[route, build] : builders) {
            for (const qint64 id : largeIds)
                QTest::addRow("%s %lld", route, id) << build(id) << route << id;
        }
        QTest::addRow("2^53") << u"/store/orders/9007199254740992"_qs << "store-order-detail" << (qint64(1) << 53);
    }
    void routeKeepsTheId()
    {
        QFETCH(QString, location);
        QFETCH(QString, route);
        QFETCH(qint64, id);
        QVERIFY2(location.endsWith(QString::number(id)), qPrintable(location));
        const auto match = matchLocation(location);
        QVERIFY2(match, qPrintable(location));
        QCOMPARE(match->route->name, route);
        QCOMPARE(match->params.value(u"id"_qs).toLongLong(), id);
        QCOMPARE(match->params.value(u"id"_qs).toDouble(), double(id));
    }

    // A set id rides along in the query the same way, from C++ and from QML.
    void questionInASetKeepsBothIds()
    {
        const qint64 question = 3000000000;
        const qint64 set = (qint64(1) << 53) - 1;
        RouteNamesQml qml;
        const QString location = RouteNames::questionDetail(question, set);
        QCOMPARE(qml.questionDetail(question, double(set)), location);
        const auto match = matchLocation(location);
        QVERIFY(match);
        QCOMPARE(match->params.value(u"id"_qs).toLongLong(), question);
        QCOMPARE(match->params.value(u"qsetId"_qs).toLongLong(), set);
    }

    // An id a page could not hold exactly (a JS number past 2^53) or one that
    // does not fit 64 bits is no location at all, never a neighbour's page;
    // in the query it reads as no set.
    void routeRefusesWhatDoesNotFit_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("2^53 + 1") << u"/store/orders/9007199254740993"_qs;
        QTest::newRow("int64 max") << u"/qsets/9223372036854775807"_qs;
        QTest::newRow("past 64 bits") << u"/news/18446744073709551617"_qs;
        QTest::newRow("negative past 2^53") << u"/notices/-9007199254740993"_qs;
    }
    void routeRefusesWhatDoesNotFit()
    {
        QFETCH(QString, location);
        QVERIFY(!matchLocation(location));
        const auto inSet = matchLocation(u"/questions/5?qsetId="_qs + location.section(u'/', -1));
        QVERIFY(inSet);
        QVERIFY(inSet->params.value(u"qsetId"_qs).isNull());
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::LargeIdsTest)
#include "tst_large_ids.moc"
