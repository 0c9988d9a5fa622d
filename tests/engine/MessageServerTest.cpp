/*
 * Checks how message names become ids and in which order messages reach the listeners. The
 * listeners write to one shared list and can act from inside their handler, which is how nested
 * sends and changes during a broadcast come about. A broadcast walks the live list of listeners,
 * not a copy, so such a change affects who is still reached. Each test has a server of its own,
 * and only the check of the fixed ids also asks the shared one.
 */
#include "engine/MessageServer.h"
#include "engine/MessageListener.h"
#include "tests/engine/LogTest.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{

// Records every delivery as "name:message" and runs an optional action inside the handler.
class RecordingListener : public MessageListener
{
public:
    RecordingListener(const char* name, std::vector<std::string>* deliveries) : name(name), deliveries(deliveries) {}

    intptr_t OnMessage(int message, const void*) override
    {
        // Noted before the action, so deliveries of a nested send come after the one that caused
        // them.
        deliveries->push_back(name + ":" + std::to_string(message));
        if (action)
            action(message);
        return result;
    }

    std::string name;
    std::vector<std::string>* deliveries;
    std::function<void(int)> action;
    int result = 0;
};

class MessageServerTest : public LogTest
{
protected:
    RecordingListener* Add(const char* name)
    {
        // The server is given the raw pointer. Each listener is allocated on its own, so it stays
        // where it is when the vector grows, even during a broadcast.
        listeners.push_back(std::make_unique<RecordingListener>(name, &deliveries));
        RecordingListener* listener = listeners.back().get();
        listener->SetListenerId(server.RegisterListener(listener));
        return listener;
    }

    MessageServer server;
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    std::vector<std::string> deliveries;
};

using Deliveries = std::vector<std::string>;

} // namespace

TEST(MessageServer, NamesThatStaticsFetchHoldTheFirstIds)
{
    const char* names[] = {"resetgame",      "set start position", "activate",  "damage",
                           "activate group", "warn soldier",       "bullet hit"};
    MessageServer server;
    for (int i = 0; i < 7; ++i) {
        // The id follows from the place in the table: "damage" at index 3 is 4099. The shared
        // server and a fresh one have to agree.
        EXPECT_EQ(MessageServer::Instance()->GetMessageId(names[i]), 4096 + i) << names[i];
        EXPECT_EQ(server.GetMessageId(names[i]), 4096 + i) << names[i];
    }
}

TEST(MessageServer, NewNamesGetTheNextIdAndCompareExactly)
{
    MessageServer server;
    // Seven names hold 4096 to 4102, so the first new one gets 4103. Asking again uses up no id,
    // and "Damage" differs from "damage" by its case.
    EXPECT_EQ(server.GetMessageId("fire"), 4103);
    EXPECT_EQ(server.GetMessageId("Damage"), 4104);
    EXPECT_EQ(server.GetMessageId("fire"), 4103);
    EXPECT_EQ(server.GetMessageId("damage"), 4099);

    String name;
    EXPECT_TRUE(server.GetMessageName(4104, &name));
    EXPECT_EQ(name, "Damage");
    EXPECT_FALSE(server.GetMessageName(5000, &name));
    // A failed lookup overwrites the string, so "Damage" from the call before does not remain.
    EXPECT_EQ(name, "<unknown message>");
}

TEST_F(MessageServerTest, BroadcastReachesListenersInRegistrationOrder)
{
    RecordingListener* a = Add("a");
    Add("b");
    Add("c");
    // Listener ids start at 4096 like message ids but are counted separately.
    EXPECT_EQ(a->GetListenerId(), 4096);
    EXPECT_EQ(server.Send(MessageServer::BROADCAST, 7, nullptr), 0);
    EXPECT_EQ(deliveries, (Deliveries{"a:7", "b:7", "c:7"}));
}

TEST_F(MessageServerTest, AddressedSendReachesOnlyThatListener)
{
    Add("a");
    RecordingListener* b = Add("b");
    server.Send(b->GetListenerId(), 7, nullptr);
    // No listener has this id; the message is dropped without a delivery.
    server.Send(9999, 8, nullptr);
    EXPECT_EQ(deliveries, (Deliveries{"b:7"}));
}

TEST_F(MessageServerTest, NestedSendIsDeliveredCompletelyFirst)
{
    RecordingListener* a = Add("a");
    Add("b");
    a->action = [this](int message) {
        // Without this test the action would answer its own broadcast with another one, without
        // end.
        if (message == 1)
            server.Send(MessageServer::BROADCAST, 2, nullptr);
    };
    server.Send(MessageServer::BROADCAST, 1, nullptr);
    EXPECT_EQ(deliveries, (Deliveries{"a:1", "a:2", "b:2", "b:1"}));
}

TEST_F(MessageServerTest, ListenerAfterOneThatLeavesMissesThatMessage)
{
    Add("a");
    RecordingListener* b = Add("b");
    Add("c");
    Add("d");
    // When b at index 1 leaves, c and d move down one place. The walk goes on with index 2, which
    // is now d, so c misses message 1 and is reached again by message 2.
    b->action = [this, b](int) { server.UnregisterListener(b); };
    server.Send(MessageServer::BROADCAST, 1, nullptr);
    server.Send(MessageServer::BROADCAST, 2, nullptr);
    EXPECT_EQ(deliveries, (Deliveries{"a:1", "b:1", "d:1", "a:2", "c:2", "d:2"}));
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
}

TEST_F(MessageServerTest, ListenerRegisteredDuringABroadcastReceivesIt)
{
    RecordingListener* a = Add("a");
    a->action = [this](int message) {
        // The new listener goes to the end of the list, which the walk has not reached yet.
        if (message == 1)
            Add("late");
    };
    server.Send(MessageServer::BROADCAST, 1, nullptr);
    EXPECT_EQ(deliveries, (Deliveries{"a:1", "late:1"}));
}

TEST_F(MessageServerTest, UnregisteringAnUnknownListenerLogsBothErrors)
{
    RecordingListener* a = Add("a");
    EXPECT_TRUE(server.UnregisterListener(a));
    EXPECT_EQ(ReadLog(), "");
    // The result is true even when nothing was found; only the log and the error count tell.
    EXPECT_TRUE(server.UnregisterListener(a));
    EXPECT_EQ(ReadLog(), "***ERROR: MessageServer::UnregisterListener - listener not found\n"
                         "***ERROR: MessageServer::UnregisterListener - listener id not found\n");
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 2);
}

TEST_F(MessageServerTest, SendToCallsAnyListenerAndReturnsItsResult)
{
    RecordingListener stranger("stranger", &deliveries);
    stranger.result = 42;
    // The listener was never registered; SendTo calls it directly and hands back its result.
    EXPECT_EQ(server.SendTo(&stranger, 3, nullptr), 42);
    RecordingListener* a = Add("a");
    a->result = 5;
    // A broadcast returns 0 even though the listener answers 5.
    EXPECT_EQ(server.Send(MessageServer::BROADCAST, 3, nullptr), 0);
    EXPECT_EQ(deliveries, (Deliveries{"stranger:3", "a:3"}));
}
