#pragma once

#include "features/notice/data/models/NoticeItem.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace morvane {

class ApiClient;

// The learner's system messages. Failures propagate; a reply body that is
// not a JSON object fails the list and the detail.
class NoticeRepository
{
public:
    explicit NoticeRepository(ApiClient &client);

    static constexpr int pageSize = 20;
    // Always the first 20; there is no further page.
    QCoro::Task<QList<NoticeItem>> getNoticeList();
    QCoro::Task<std::optional<NoticeItem>> getNoticeDetail(qint64 id);
    // A POST with the id in the query and no body; the reply is not read.
    QCoro::Task<void> markRead(qint64 id);

    static QList<NoticeItem> readList(const json::value &body);

private:
    ApiClient &m_client;
};

} // namespace morvane
