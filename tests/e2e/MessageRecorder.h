/*
 * Registers with the message server for as long as it lives and keeps four kinds of broadcast as
 * strings, in order of arrival, for counting later.
 */
#pragma once

#include "engine/MessageListener.h"
#include "engine/MessageServer.h"

#include <algorithm>
#include <string>
#include <vector>

// Every broadcast a level script sends, as its name and its text: "message 309", "activate group 10",
// "mission failed".
class MessageRecorder : public MessageListener
{
public:
    MessageRecorder() { MessageServer::Instance()->RegisterListener(this); }
    ~MessageRecorder() override { MessageServer::Instance()->UnregisterListener(this); }

    intptr_t OnMessage(int message, const void* data) override
    {
        MessageServer* server = MessageServer::Instance();
        // For these four names the data must be null or zero-terminated text: "309" is kept as
        // "message 309", null as the bare name.
        for (const char* name : {"message", "mission failed", "mission completed", "activate group"})
            if (message == server->GetMessageId(name))
                heard.push_back(data ? std::string(name) + " " + static_cast<const char*>(data) : std::string(name));
        return 0;
    }

    // Matches whole entries: "message 30" does not count "message 309".
    int Count(const std::string& what) const { return int(std::count(heard.begin(), heard.end(), what)); }

    std::vector<std::string> heard;
};
