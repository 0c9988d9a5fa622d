#include "engine/MessageServer.h"

#include "engine/Debug.h"
#include "engine/MessageListener.h"

#include <algorithm>

// The order of static initialisation across files is not fixed, so the names that many files fetch while
// statics are built are entered first: they hold 4096 to 4102 whoever asks first.
MessageServer::MessageServer()
{
    for (const char* name :
         {"resetgame", "set start position", "activate", "damage", "activate group", "warn soldier", "bullet hit"})
        GetMessageId(name);
}

int MessageServer::GetMessageId(const char* name)
{
    auto [entry, inserted] = messageIds.try_emplace(name, nextMessageId);
    if (inserted)
        ++nextMessageId;
    return entry->second;
}

bool MessageServer::GetMessageName(int id, String* name) const
{
    for (const auto& [messageName, messageId] : messageIds) {
        if (messageId == id) {
            *name = messageName;
            return true;
        }
    }
    *name = "<unknown message>";
    return false;
}

int MessageServer::RegisterListener(MessageListener* listener)
{
    listeners.push_back(listener);
    int id = nextListenerId++;
    listenerIds[listener] = id;
    return id;
}

bool MessageServer::UnregisterListener(MessageListener* listener)
{
    auto position = std::find(listeners.begin(), listeners.end(), listener);
    if (position != listeners.end())
        listeners.erase(position);
    else
        DebugError("MessageServer::UnregisterListener - listener not found\n");
    if (listenerIds.erase(listener) == 0)
        DebugError("MessageServer::UnregisterListener - listener id not found\n");
    return true;
}

// Goes by position and reads the count afresh at every step, so handlers may register and unregister
// listeners meanwhile: a new listener is still reached; when one at or before the current position leaves,
// the next listener moves into the current position and misses this message. Nothing is delivered twice.
int MessageServer::Send(int receiver, int message, const void* data)
{
    for (size_t i = 0; i < listeners.size(); ++i) {
        MessageListener* listener = listeners[i];
        if (receiver == BROADCAST || receiver == listener->GetListenerId())
            listener->OnMessage(message, data);
    }
    return 0;
}

intptr_t MessageServer::SendTo(MessageListener* listener, int message, const void* data)
{
    return listener->OnMessage(message, data);
}
