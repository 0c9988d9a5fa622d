#pragma once

#include "engine/Singleton.h"
#include "engine/String.h"

#include <map>
#include <vector>

class MessageListener;

// Named messages between objects that do not know each other. Sends are synchronous and re-entrant: the
// handlers run at once, on the sender's stack, in registration order.
class MessageServer : public Singleton<MessageServer>
{
public:
    // Receiver 0 addresses every listener.
    static constexpr int BROADCAST = 0;

    MessageServer();

    // The id of the name (exact, case-sensitive); a new name gets the next id.
    int GetMessageId(const char* name);
    // False and "<unknown message>" when no name has the id.
    bool GetMessageName(int id, String* name) const;

    // Returns the listener's new id; the caller stores it in the listener.
    int RegisterListener(MessageListener* listener);
    bool UnregisterListener(MessageListener* listener);

    // Delivers to every listener whose id is the receiver (or to all for BROADCAST); returns 0.
    int Send(int receiver, int message, const void* data);
    // Calls the listener directly, registered or not, and returns its result.
    intptr_t SendTo(MessageListener* listener, int message, const void* data);

private:
    std::map<String, int> messageIds;
    std::map<MessageListener*, int> listenerIds;
    std::vector<MessageListener*> listeners;
    // Ids are never reused during a run; message ids and listener ids are separate number spaces.
    int nextMessageId = 4096;
    int nextListenerId = 4096;
};
