#pragma once

// Receives named messages from the MessageServer. A class that handles messages registers itself when it is
// constructed, stores the id it gets, and unregisters when it is destroyed.
class MessageListener
{
public:
    virtual ~MessageListener() = default;

    // The data's meaning belongs to the message.
    virtual int OnMessage(int message, const void* data) = 0;

    int GetListenerId() const { return listenerId; }
    void SetListenerId(int id) { listenerId = id; }

private:
    int listenerId = 0;
};
