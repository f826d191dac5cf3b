#pragma once

#include "features/ai/data/models/AiModels.h"
#include "features/ai/presentation/utils/ChatMarkdown.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// One chat's messages, top to bottom, one row per bubble; a long reply is
// several rows, the pieces of one bubble, so the list makes only the pieces
// near the screen. A change keeps the rows of the messages both lists share
// at the start and only removes or inserts the rest, so a send adds a row
// and the bubbles already made stay. A piece's Markdown is turned into rich
// text once, when its row is first shown.
class ChatMessageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a chat")
    // Inline code and code blocks take a darker ground in the dark theme.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
public:
    enum Role {
        MessageIdRole = Qt::UserRole + 1,
        IsUserRole,
        IsTempRole,
        ContentRole,
        PreviewRole,
        SegmentsRole,
        FirstPartRole, // the row that starts its message's bubble
        LastPartRole, // the row that ends it, with the actions
        CutRole, // the reply was too long to show whole: the last row says so
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void sync(const QList<AiMessage> &messages);
    bool dark() const { return m_dark; }
    void setDark(bool dark);

    // The placeholder's text: white space collapsed, trimmed, the first 14
    // characters and "...发送中"; "发送中" alone when nothing is left.
    static QString sendingPreview(const QString &content);
    // [{ kind: 0 text / 1 code / 2 quote, html, code, language }]
    static QVariantList segmentsOf(const QList<MarkdownSegment> &segments, bool dark);

signals:
    void darkChanged();

private:
    struct Message
    {
        QString id;
        MessageRole::Value role = MessageRole::user;
        QString content;
    };
    struct Row
    {
        qsizetype message = 0; // in m_messages
        QList<MarkdownSegment> parts; // a reply's piece
        bool first = true;
        bool last = true;
        bool cut = false;
        // Made on first use; emptied when the theme changes.
        mutable std::optional<QVariantList> segments;
    };

    QList<Message> m_messages;
    QList<Row> m_rows;
    bool m_dark = false;
};

// The learner's conversations as the list page shows them.
class ConversationListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the conversation list")
public:
    enum Role {
        ConversationIdRole = Qt::UserRole + 1,
        TitleRole,
        SceneRole,
        SceneLabelRole,
        LastMessageRole,
        HasLastMessageRole,
        TimeRole,
        MessageCountRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<AiConversation> &conversations);
    void prepend(const AiConversation &conversation);
    // Whether any row had the id.
    bool removeId(const QString &id);

    const AiConversation &at(int row) const { return m_rows.at(row); }

private:
    QList<AiConversation> m_rows;
};

} // namespace morvane
