#pragma once

#include "engine/AsciiSerializer.h"
#include "engine/FileSystem.h"
#include "engine/GameElement.h"
#include "engine/MessageListener.h"
#include "engine/MessageServer.h"
#include "engine/String.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "render/DebugDisplay.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline int Id(const char* name)
{
    return MessageServer::Instance()->GetMessageId(name);
}

// The player as the elements see it: a position, an answer to "powerup" and a record of the offers.
class StubPlayerControl : public PlayerControl
{
public:
    StubPlayerControl() { Player::Instance()->SetControl(this); }
    ~StubPlayerControl() override { Player::Instance()->SetControl(nullptr); }

    bool Activate() override { return true; }
    bool Deactivate() override { return true; }
    void Reset() override {}
    void Render() override {}
    void Update(float /*dt*/) override {}
    void ApplyCamera(Frame& /*cameraFrame*/) override {}
    bool OnInput(float /*dt*/) override { return true; }
    bool HitTest(const Vector3& /*from*/, const Vector3& /*to*/, RaycastResult* /*out*/) override { return false; }
    const char* GetClassName() const override { return "StubPlayerControl"; }
    intptr_t OnMessage(int message, const void* data) override
    {
        if (message != Id("powerup"))
            return 0;
        offers.push_back(int(reinterpret_cast<intptr_t>(data)));
        return answer;
    }

    intptr_t answer = 1;
    std::vector<int> offers;
};

// A registered listener that keeps every delivery's message name and, for a text message, its text.
class MessageRecorder : public MessageListener
{
public:
    struct Delivery {
        String message;
        String text;
    };

    // Only these messages are kept, whose data is a text.
    explicit MessageRecorder(std::vector<String> names) : names(std::move(names))
    {
        SetListenerId(MessageServer::Instance()->RegisterListener(this));
    }
    ~MessageRecorder() override { MessageServer::Instance()->UnregisterListener(this); }

    intptr_t OnMessage(int message, const void* data) override
    {
        for (const String& name : names)
            if (message == Id(name.c_str()))
                deliveries.push_back({name, data ? static_cast<const char*>(data) : "(null)"});
        return 0;
    }

    std::vector<Delivery> deliveries;

private:
    std::vector<String> names;
};

// The element's settings (or with state its savegame state) as text, through "listing.txt" in the current
// directory.
inline std::string ListingOf(GameElement& element, bool state = false)
{
    File* file = FileSystem::Instance()->OpenWriteText("listing.txt");
    AsciiSerializer serializer(file, true);
    if (state)
        element.SerializeState(&serializer, "element");
    else
        element.Serialize(&serializer, "element");
    FileSystem::Instance()->Close(file);
    std::ifstream written("listing.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(written), {});
}

inline void ReadListing(const std::string& text, GameElement& element, bool state = false)
{
    std::ofstream("listing.txt", std::ios::binary) << text;
    File* file = FileSystem::Instance()->OpenReadText("listing.txt");
    AsciiSerializer serializer(file, false);
    if (state)
        element.SerializeState(&serializer, "element");
    else
        element.Serialize(&serializer, "element");
    FileSystem::Instance()->Close(file);
}

// Switches one group of the debug display through its settings, as a level's settings would.
inline void SwitchDebugGroup(const char* group, bool on)
{
    std::ofstream("debug.txt", std::ios::binary)
        << "[Debug Display] \"Debug Display\"\n{\n\"" << group << "\" " << (on ? 1 : 0) << "\n}\n";
    File* file = FileSystem::Instance()->OpenReadText("debug.txt");
    AsciiSerializer serializer(file, false);
    DebugDisplay::Instance()->Serialize(&serializer, "Debug Display");
    FileSystem::Instance()->Close(file);
}
