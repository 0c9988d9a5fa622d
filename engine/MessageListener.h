#pragma once

#include <cstdint>

// Receives named messages from the MessageServer. A class that handles messages registers itself when it is
// constructed, stores the id it gets, and unregisters when it is destroyed.
class MessageListener
{
public:
    virtual ~MessageListener() = default;

    // The data's meaning belongs to the message; the result is wide enough to carry a pointer ("create element"
    // answers with its element).
    virtual intptr_t OnMessage(int message, const void* data) = 0;

    int GetListenerId() const { return listenerId; }
    void SetListenerId(int id) { listenerId = id; }

private:
    int listenerId = 0;
};
