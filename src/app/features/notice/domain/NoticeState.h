/*
 * The notice list's states as one variant: not started, loading, loaded with the fetched notices,
 * or failed with a message.
 */
#pragma once

#include "features/notice/data/models/NoticeItem.h"

#include <QList>
#include <QString>

#include <variant>

namespace morvane {

struct NoticeInitial
{
};
struct NoticeLoading
{
};
struct NoticeLoaded
{
    QList<NoticeItem> list;
};
struct NoticeError
{
    QString message;
};
using NoticeState = std::variant<NoticeInitial, NoticeLoading, NoticeLoaded, NoticeError>;

} // namespace morvane
