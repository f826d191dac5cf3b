import QtQuick
import Morvane

// "/ai/:id": the chat view on a page of its own.
AiChatView {
}
