/*
 * Walks a stub player in and out of a TargetArea and checks which trigger messages it sends, to
 * whom and with what data. The area remembers whether the player was inside at its last update,
 * and comparing that with the present position selects enter, leave, inside or outside. Most tests
 * use one area with a trigger of each type and read the broadcasts through a recorder that is
 * emptied on each reading. Others check named recipients, the listing and savegame forms, and the
 * debug drawing.
 */
#include "elements/TargetArea.h"
#include "engine/Cast.h"
#include "engine/Factories.h"
#include "render/DebugDisplay.h"
#include "tests/elements/ElementTestSupport.h"
#include "tests/physics/PhysicsTest.h"

#include <memory>

namespace
{

class TargetAreaTest : public PhysicsTest
{
protected:
    // The Cast is a shared instance and was given pointers to elements local to a test. Those are
    // destroyed by now, so the entries must go before another test looks up a name.
    void TearDown() override
    {
        Cast::Instance()->Clear();
        PhysicsTest::TearDown();
    }

    // An area of radius 5 at the origin with one trigger of each type, broadcasting its type's name.
    static std::unique_ptr<TargetArea> FourTriggerArea()
    {
        auto area = std::make_unique<TargetArea>();
        area->SetSnapToGround(false);
        area->SetPosition(Vector3());
        const char* names[] = {"area enter", "area leave", "area inside", "area outside"};
        // The type numbers 0 to 3 index the names, so their order must match the trigger types: 2
        // is inside and 3 is outside. The fields after the message are its data text and its
        // recipients.
        for (int type = 0; type < 4; ++type)
            area->GetTriggers().push_back({type, names[type], "", ""});
        return area;
    }

    StubPlayerControl player;
    MessageRecorder recorder{{"area enter", "area leave", "area inside", "area outside", "area hello"}};

    // Cuts the five characters of "area " from each recorded message and empties the record, so
    // each call gives just the events since the last one.
    String Events()
    {
        String events;
        for (const MessageRecorder::Delivery& delivery : recorder.deliveries)
            events += delivery.message.substr(5) + " ";
        recorder.deliveries.clear();
        return events;
    }
};

} // namespace

TEST_F(TargetAreaTest, CrossingsFireEnterAndLeaveOnceAndInsideOrOutsideEveryUpdate)
{
    // The rows run in order on one area, so each depends on where the row before left the player.
    // Height is ignored: y = 50 is still inside. The edge is outside: (3, 4) is exactly 5 away and
    // gives outside, while (3, 3.9) is 4.92 away and gives enter. An update that crosses the edge
    // fires enter or leave alone, without inside or outside.
    struct Step {
        Vector3 player;
        const char* events;
    } steps[] = {
        {{0.0f, 0.0f, 0.0f}, "enter "},  {{1.0f, 50.0f, 0.0f}, "inside "},  {{0.0f, -50.0f, 4.99f}, "inside "},
        {{5.0f, 0.0f, 0.0f}, "leave "},  {{3.0f, 0.0f, 4.0f}, "outside "},  {{3.0f, 0.0f, 3.9f}, "enter "},
        {{30.0f, 0.0f, 0.0f}, "leave "}, {{30.0f, 0.0f, 0.0f}, "outside "},
    };
    auto area = FourTriggerArea();
    for (const Step& step : steps) {
        player.SetPosition(step.player);
        area->Update(0.02f);
        EXPECT_EQ(Events(), step.events) << step.player.x << " " << step.player.y << " " << step.player.z;
    }
}

TEST_F(TargetAreaTest, SwitchedOffItFreezesAndOnAgainAfterTheWalkOutItFiresLeave)
{
    auto area = FourTriggerArea();
    area->Update(0.02f);
    EXPECT_EQ(Events(), "enter ");
    MessageServer::Instance()->SendTo(area.get(), Id("deactivate"), nullptr);
    player.SetPosition(Vector3(20.0f, 0.0f, 0.0f));
    area->Update(0.02f);
    EXPECT_EQ(Events(), "");
    // The player is 20 away by now, but a switched off area does not update what it remembers.
    // That stale value is what makes leave fire once the area is on again.
    EXPECT_TRUE(area->IsPlayerInside());

    area->SetGroup(3);
    // A group message switches on only areas whose group number is in its text, so the empty text
    // leaves this area of group 3 off.
    MessageServer::Instance()->SendTo(area.get(), Id("activate group"), "");
    area->Update(0.02f);
    EXPECT_EQ(Events(), "");
    MessageServer::Instance()->SendTo(area.get(), Id("activate group"), "3");
    area->Update(0.02f);
    EXPECT_EQ(Events(), "leave ");
}

TEST_F(TargetAreaTest, RecipientsReceiveInCastOrderWithMeForTheAreaItself)
{
    // Elements that record what reaches them by their Cast names.
    struct Receiver : public GameElement {
        const char* GetClassName() const override { return "Receiver"; }
        void Render() override {}
        void Update(float /*dt*/) override {}
        // Logs its own name with the data text, as in "first:42", so the log shows both who was
        // reached and in which order.
        intptr_t OnMessage(int message, const void* data) override
        {
            if (message == Id("area hello"))
                log->push_back(name + ":" + static_cast<const char*>(data));
            return 0;
        }
        String name;
        std::vector<String>* log = nullptr;
    };
    std::vector<String> log;
    Receiver first, second;
    first.name = "first";
    second.name = "second";
    first.log = second.log = &log;
    Cast::Instance()->Add(&first, "Game Elements|truck_1", false);
    Cast::Instance()->Add(&second, "Game Elements|truck_2", false);

    // Names are matched against the Cast in the Cast's order, so "truck_2,,truck_1" reaches first
    // before second, and the empty name between the commas is skipped. A name given twice is
    // served twice. Spaces are not trimmed, so " truck_1" matches nothing. An empty recipient
    // broadcasts, which only the recorder hears; a named one never reaches the recorder.
    struct Case {
        const char* recipient;
        const char* received;
        bool broadcast;
        bool switchedOff;
    } cases[] = {
        {"", "", true, false},
        {"me", "", false, false},
        {"truck_2,,truck_1", "first:42 second:42 ", false, false},
        {"truck_1,truck_1", "first:42 first:42 ", false, false},
        {"unknown, truck_1,me", "", false, false},
        {"me,truck_2", "second:42 ", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipient);
        TargetArea area;
        area.SetSnapToGround(false);
        area.GetTriggers().push_back({TargetAreaTrigger::ENTER, "area hello", "42", c.recipient});
        // Runs in the same update as the trigger before it. The cleared ENABLED flag checked below
        // proves in each row that "me" reaches the area itself.
        area.GetTriggers().push_back({TargetAreaTrigger::ENTER, "deactivate", "", "me"});
        log.clear();
        recorder.deliveries.clear();
        area.Update(0.02f);
        String received;
        for (const String& line : log)
            received += line + " ";
        EXPECT_EQ(received, c.received);
        EXPECT_EQ(recorder.deliveries.size(), c.broadcast ? 1u : 0u);
        EXPECT_FALSE(area.GetStatusFlags() & GameElement::ENABLED);
    }
}

TEST_F(TargetAreaTest, DataTextsReachReceiversInABufferOfAtLeast64ZeroedBytes)
{
    // A record message named by level data: the receiver reads a hit record from the text.
    struct RecordReader : public MessageListener {
        intptr_t OnMessage(int message, const void* data) override
        {
            if (message == Id("area record"))
                memcpy(bytes, data, sizeof(bytes));
            return 0;
        }
        // Zeroed from the start, so the zeros alone would not prove that the message arrived; the
        // 'a' and 'b' do.
        unsigned char bytes[64] = {};
    } reader;
    reader.SetListenerId(MessageServer::Instance()->RegisterListener(&reader));
    TargetArea area;
    area.GetTriggers().push_back({TargetAreaTrigger::ENTER, "area record", "ab", ""});
    area.Update(0.02f);
    // The reader is a local, so it has to leave the server before it goes out of scope.
    MessageServer::Instance()->UnregisterListener(&reader);
    EXPECT_EQ(reader.bytes[0], 'a');
    EXPECT_EQ(reader.bytes[1], 'b');
    for (int i = 2; i < 64; ++i)
        EXPECT_EQ(reader.bytes[i], 0) << i;
}

TEST_F(TargetAreaTest, ListingResizesTheTriggersAndRefusesImpossibleCounts)
{
    auto area = FourTriggerArea();
    area->SetRadius(6.5f);
    std::string text = ListingOf(*area);
    EXPECT_NE(text.find("\"count\" 4"), std::string::npos) << text;

    TargetArea copy;
    ReadListing(text, copy);
    ASSERT_EQ(copy.GetTriggers().size(), 4u);
    EXPECT_EQ(copy.GetTriggers()[3].type, TargetAreaTrigger::OUTSIDE);
    EXPECT_EQ(copy.GetTriggers()[2].message, "area inside");
    EXPECT_EQ(copy.GetRadius(), 6.5f);

    struct Case {
        const char* count;
        size_t triggers;
        bool warned;
    } cases[] = {{"1", 1, false}, {"3", 3, false}, {"0", 0, false}, {"-1", 4, true}, {"10001", 4, true}};
    // The "1" row has to stay ahead of "10001": the log keeps growing, and a search for "trigger
    // count 1" would also find the warning about 10001. Refused counts leave the target's own four
    // triggers in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto target = FourTriggerArea();
        std::string edited = text;
        edited.replace(edited.find("\"count\" 4"), 9, std::string("\"count\" ") + c.count);
        ReadListing(edited, *target);
        ASSERT_EQ(target->GetTriggers().size(), c.triggers);
        if (c.triggers == 3) {
            EXPECT_EQ(target->GetTriggers()[2].message, "area inside");
        }
        EXPECT_EQ(ReadLog().find(std::string("trigger count ") + c.count) != std::string::npos, c.warned);
    }
}

TEST_F(TargetAreaTest, SavegameKeepsTheSwitchAndWhetherThePlayerWasInside)
{
    auto area = FourTriggerArea();
    area->Update(0.02f);
    MessageServer::Instance()->SendTo(area.get(), Id("deactivate"), nullptr);
    std::string state = ListingOf(*area, true);

    auto loaded = FourTriggerArea();
    ReadListing(state, *loaded, true);
    EXPECT_TRUE(loaded->IsPlayerInside());
    EXPECT_FALSE(loaded->GetStatusFlags() & GameElement::ENABLED);
    Events();
    // Reset switches the loaded area on again but keeps the remembered inside state. The player
    // has not moved, so the update gives inside; a forgotten state would give enter.
    loaded->Reset();
    loaded->Update(0.02f);
    EXPECT_EQ(Events(), "inside ");
}

TEST_F(TargetAreaTest, DebugDrawingQueuesTheDiscAndTheTriggerTextsOnlyInItsGroup)
{
    auto area = FourTriggerArea();
    DebugDisplay* debug = DebugDisplay::Instance();
    // The display is a shared instance, and the counts below hold only if nothing is still queued
    // from before.
    debug->Render();
    area->Render();
    EXPECT_TRUE(debug->GetTexts().empty());

    SwitchDebugGroup("Target Area", true);
    area->Render();
    // The second drawing is made while the area is off, so its texts, from index 12 on, must come
    // out darker than those of the first.
    MessageServer::Instance()->SendTo(area.get(), Id("deactivate"), nullptr);
    area->Render();
    SwitchDebugGroup("Target Area", false);
    // 40 triangles of the disc in alpha 127, red 255, green 255, blue 0; twelve texts, the first trigger's highest.
    ASSERT_EQ(debug->GetTriangleVertices().size(), 2u * 40u * 3u);
    EXPECT_EQ(debug->GetTriangleVertices()[0].colour, 0x7FFFFF00u);
    const std::vector<DebugDisplay::Text>& texts = debug->GetTexts();
    // Two drawings of four triggers with three texts each make 24. The texts step down by 0.25
    // from 3.0, so index 2 is at 2.5 and index 11 at 0.25.
    ASSERT_EQ(texts.size(), 24u);
    EXPECT_EQ(texts[0].text, "area enter");
    EXPECT_FLOAT_EQ(texts[0].position.y, 3.0f);
    EXPECT_FLOAT_EQ(texts[2].position.y, 2.5f);
    EXPECT_FLOAT_EQ(texts[11].position.y, 0.25f);
    EXPECT_EQ(texts[0].colour.r, 1.0f);
    EXPECT_LT(texts[12].colour.r, 0.6f);
    debug->Render();
}
