/*
 * Backs the two lists of the AI pages: the chat view's bubbles and the conversation list.
 * ChatMessageModel keeps its own copy of each message (id, role, text) beside a list of rows in
 * message order, and each row refers back to its message by index. sync keeps the rows of the
 * messages both lists start with and only redoes the tail; a row's rich-text segments are built
 * lazily in data and dropped when the theme flips. ConversationListModel holds AiConversation
 * values directly and offers a whole-list reset, insertion at the top and removal by id, each
 * wrapped in the matching model signals.
 */
#include "features/ai/presentation/providers/AiListModels.h"

#include "features/ai/presentation/utils/ChatMarkdown.h"
#include "features/ai/presentation/utils/MarkdownPlainText.h"

#include <algorithm>

namespace morvane {

int ChatMessageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChatMessageModel::data(const QModelIndex &index, int role) const
{
    // checkIndex turns away out-of-range rows and child indexes, so the at() calls below never
    // read past m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const Message &message = m_messages.at(row.message);
    switch (role) {
    case MessageIdRole:
        return message.id;
    case IsUserRole:
        // Every role other than assistant counts as the learner's side, not only user.
        return message.role != MessageRole::assistant;
    case IsTempRole:
        return message.id == AiMessage::tempId;
    case ContentRole:
        return message.content;
    case PreviewRole:
        return sendingPreview(message.content);
    case SegmentsRole:
        // Only assistant rows have parts, so other rows answer an empty list without building
        // anything.
        if (message.role != MessageRole::assistant)
            return QVariantList();
        // Built on the first read and kept in the mutable cache, so scrolling back to a row does
        // not convert its Markdown again; setDark empties the cache.
        if (!row.segments)
            row.segments = segmentsOf(row.parts, m_dark);
        return *row.segments;
    case FirstPartRole:
        return row.first;
    case LastPartRole:
        return row.last;
    case CutRole:
        return row.cut;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatMessageModel::roleNames() const
{
    // Built once for the process; these are the names QML delegates read the roles by.
    static const QHash<int, QByteArray> names{
        {MessageIdRole, "messageId"}, {IsUserRole, "isUser"},     {IsTempRole, "isTemp"},
        {ContentRole, "content"},     {PreviewRole, "preview"},   {SegmentsRole, "segments"},
        {FirstPartRole, "firstPart"}, {LastPartRole, "lastPart"}, {CutRole, "cut"}};
    return names;
}

void ChatMessageModel::sync(const QList<AiMessage> &messages)
{
    qsizetype same = 0;
    // Counts the leading messages equal in id, content and role. Example: old [A, B, C] and new
    // [A, B, D, E] give same = 2, so only C's rows go and D and E are appended; a message whose
    // text changed counts as different from there on.
    while (same < m_messages.size() && same < messages.size() && m_messages.at(same).id == messages.at(same).id
           && m_messages.at(same).content == messages.at(same).content
           && m_messages.at(same).role == messages.at(same).role)
        ++same;
    const auto firstRowOf = [&](qsizetype message) {
        // Rows are in message order, so the first row whose index is at or past the message starts
        // the tail to drop.
        return std::find_if(m_rows.cbegin(), m_rows.cend(), [&](const Row &row) { return row.message >= message; })
            - m_rows.cbegin();
    };
    if (same < m_messages.size()) {
        const qsizetype from = firstRowOf(same);
        // An assistant reply that split into no pieces has no row, so the tail messages may own no
        // rows; then only m_messages is cut and no row signal is sent.
        if (from < m_rows.size()) {
            beginRemoveRows({}, int(from), int(m_rows.size()) - 1);
            m_rows.remove(from, m_rows.size() - from);
            m_messages.remove(same, m_messages.size() - same);
            endRemoveRows();
        } else {
            m_messages.remove(same, m_messages.size() - same);
        }
    }
    if (same < messages.size()) {
        QList<Row> added;
        // m_messages now holds exactly the first same messages, so i is both the index into the
        // new list and the index each new row stores for its message.
        for (qsizetype i = same; i < messages.size(); ++i) {
            const AiMessage &message = messages.at(i);
            m_messages.append({message.id, message.role, message.content});
            if (message.role != MessageRole::assistant) {
                // A non-assistant message is a single row that both starts and ends its bubble and
                // is never cut.
                added.append({i, {}, true, true, false, std::nullopt});
                continue;
            }
            ReplyPieces reply = splitReply(message.content);
            for (qsizetype k = 0; k < reply.pieces.size(); ++k) {
                const bool last = k == reply.pieces.size() - 1;
                // Each piece is a row; only the first starts the bubble, only the last ends it and
                // only the last can carry the cut flag. Example: three pieces with reply.cut set
                // give first/last/cut of (yes, no, no), (no, no, no), (no, yes, yes).
                added.append({i, std::move(reply.pieces[k]), k == 0, last, last && reply.cut, std::nullopt});
            }
        }
        // New rows always go at the end, after the kept prefix.
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + added.size()) - 1);
        m_rows.append(std::move(added));
        endInsertRows();
    }
}

void ChatMessageModel::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    // Every cached segment list was made with the old code background, so all are dropped and
    // rebuilt on their next read; only SegmentsRole is announced as changed.
    for (const Row &row : m_rows)
        row.segments.reset();
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {SegmentsRole});
    emit darkChanged();
}

QString ChatMessageModel::sendingPreview(const QString &content)
{
    // Its first 14 characters with runs of white space as one space: read
    // no further than they need, as a message may be very long.
    constexpr qsizetype shown = 14;
    QString head;
    qsizetype taken = 0; // characters, a surrogate pair counting once
    bool space = false;
    for (qsizetype i = 0; i < content.size() && taken < shown; ++i) {
        const QChar c = content.at(i);
        // Leading white space is dropped because a pending space is noted only once head has text;
        // trailing white space leaves a pending space that is never written.
        if (c.isSpace()) {
            space = !head.isEmpty();
            continue;
        }
        if (space) {
            head += u' ';
            space = false;
            // The collapsed space counts toward the 14. Example: "ab   cd" gives "ab cd", 5
            // characters, and the preview "ab cd...发送中".
            if (++taken == shown)
                break;
        }
        head += c;
        // A high surrogate followed by a low one is copied as a pair, so no character is split at
        // the limit.
        if (c.isHighSurrogate() && i + 1 < content.size() && content.at(i + 1).isLowSurrogate())
            head += content.at(++i);
        ++taken;
    }
    if (head.isEmpty())
        return QStringLiteral("发送中");
    return head + QStringLiteral("...发送中");
}

QVariantList ChatMessageModel::segmentsOf(const QList<MarkdownSegment> &segments, bool dark)
{
    const QString codeBackground = dark ? QStringLiteral("#33000000") : QStringLiteral("#FFE8E8E8");
    QVariantList list;
    for (const MarkdownSegment &segment : segments) {
        QVariantMap part{{QStringLiteral("kind"), int(segment.kind)}, {QStringLiteral("language"), segment.language}};
        // Code parts keep their raw source under "code" and are not converted; every other kind
        // goes through markdownToHtml into "html" with the theme's code background.
        if (segment.kind == MarkdownSegment::Code)
            part.insert(QStringLiteral("code"), segment.source);
        else
            part.insert(QStringLiteral("html"), markdownToHtml(segment.source, codeBackground));
        list.append(part);
    }
    return list;
}

int ConversationListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ConversationListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AiConversation &row = m_rows.at(index.row());
    switch (role) {
    case ConversationIdRole:
        return row.id;
    case TitleRole:
        return row.title;
    case SceneRole:
        return int(row.scene);
    case SceneLabelRole:
        return AiScene::label(row.scene);
    case LastMessageRole:
        // The last message's Markdown is reduced to plain text for the one-line preview; no last
        // message gives an empty string.
        return row.lastMessage ? markdownPlainText(row.lastMessage->content) : QString();
    case HasLastMessageRole:
        return row.lastMessage.has_value();
    case TimeRole:
        // The update time, or the creation time when there is none, as ISO text with milliseconds.
        return row.updatedAt.value_or(row.createdAt).toString(Qt::ISODateWithMs);
    case MessageCountRole:
        return row.messageCount;
    default:
        return {};
    }
}

QHash<int, QByteArray> ConversationListModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{ConversationIdRole, "conversationId"},
                                              {TitleRole, "title"},
                                              {SceneRole, "scene"},
                                              {SceneLabelRole, "sceneLabel"},
                                              {LastMessageRole, "lastMessage"},
                                              {HasLastMessageRole, "hasLastMessage"},
                                              {TimeRole, "time"},
                                              {MessageCountRole, "messageCount"}};
    return names;
}

void ConversationListModel::reset(const QList<AiConversation> &conversations)
{
    // Going from empty to empty sends no reset, so views are not rebuilt for nothing.
    if (m_rows.isEmpty() && conversations.isEmpty())
        return;
    beginResetModel();
    m_rows = conversations;
    endResetModel();
}

void ConversationListModel::prepend(const AiConversation &conversation)
{
    beginInsertRows({}, 0, 0);
    m_rows.prepend(conversation);
    endInsertRows();
}

bool ConversationListModel::removeId(const QString &id)
{
    bool removed = false;
    // Walks from the end so removing a row does not shift the indexes still to be checked; every
    // row with the id goes, each with its own remove signal.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (m_rows.at(i).id == id) {
            beginRemoveRows({}, int(i), int(i));
            m_rows.removeAt(i);
            endRemoveRows();
            removed = true;
        }
    }
    return removed;
}

} // namespace morvane
