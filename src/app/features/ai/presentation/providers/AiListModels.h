#pragma once

#include "features/ai/data/models/AiModels.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// One chat's messages, top to bottom. A change keeps the rows both lists
// share at the start and only removes or inserts the rest, so a send adds a
// row and the bubbles already made stay. A reply's Markdown is cut into
// parts and turned into rich text once, when its row is first shown.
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
    static QVariantList segmentsOf(const QString &markdown, bool dark);

signals:
    void darkChanged();

private:
    struct Row
    {
        QString id;
        MessageRole::Value role = MessageRole::user;
        QString content;
        // Made on first use; emptied when the theme changes.
        mutable std::optional<QVariantList> segments;
    };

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
    void removeId(const QString &id);

private:
    QList<AiConversation> m_rows;
};

} // namespace morvane
