/*
 * Drives the input controller with two kinds of test double: listeners that write their name into
 * a shared trace and return a settable answer, and mappers that answer from a table and count the
 * questions put to them. The trace or the counters then show who was asked, in which order, and
 * where the walk ended. Values are decided from the earliest mapper on, devices from the latest
 * one back. The controller is one process-wide instance, so a registration outlives the test that
 * made it unless it is taken back, which the fixture does from its lists.
 */
#include "engine/InputController.h"
#include "engine/InputListener.h"
#include "engine/InputMapper.h"
#include "tests/engine/LogTest.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

// Records its calls into a shared trace and answers as told.
class TraceListener : public InputListener
{
public:
    TraceListener(std::vector<std::string>& trace, const char* name) : trace(trace), name(name) {}

    bool OnInput(float /*dt*/) override
    {
        // The name is noted before the action runs, so a listener that changes the registrations
        // is still in the trace.
        trace.push_back(name);
        if (action)
            action();
        return result;
    }

    std::vector<std::string>& trace;
    std::string name;
    // False ends the dispatch for this frame: listeners registered later are not called.
    bool result = true;
    std::function<void()> action;
};

// Knows the names in its table and takes the devices in its list.
class TableMapper : public InputMapper
{
public:
    bool StartMapping(const char* device) override
    {
        // Start and stop share this counter, and a refusal counts as well.
        ++deviceRequests;
        // takes is a std::string, so this compares the text and not the pointers.
        return device == takes;
    }
    float GetValue(const char* name) override
    {
        ++questions;
        auto found = values.find(name);
        // A missing name gives the marker that lets the controller look further, while a stored
        // 0.0f is a real answer.
        return found == values.end() ? UNKNOWN_VALUE : found->second;
    }
    bool StopMapping(const char* device) override
    {
        ++deviceRequests;
        return device == takes;
    }

    std::map<std::string, float> values;
    std::string takes;
    int questions = 0;
    int deviceRequests = 0;
};

// Each test starts from an empty controller and takes its registrations away again.
class InputControllerTest : public LogTest
{
protected:
    // Removes only what the lists name. A test that registers on the controller directly has to
    // unregister there itself or put the pointer into the list.
    void TearDown() override
    {
        for (InputListener* listener : listenersToRemove)
            controller->UnregisterInputListener(listener);
        for (InputMapper* mapper : mappersToRemove)
            controller->UnregisterInputMapper(mapper);
        LogTest::TearDown();
    }

    void Register(InputListener* listener)
    {
        controller->RegisterInputListener(listener);
        listenersToRemove.push_back(listener);
    }

    // The pointer's static type picks the overload, and with it the list and the matching
    // unregister call in TearDown.
    void Register(InputMapper* mapper)
    {
        controller->RegisterInputMapper(mapper);
        mappersToRemove.push_back(mapper);
    }

    InputController* controller = InputController::Instance();
    std::vector<InputListener*> listenersToRemove;
    std::vector<InputMapper*> mappersToRemove;
};

} // namespace

TEST_F(InputControllerTest, ListenersRunInRegistrationOrderUntilOneReturnsFalse)
{
    std::vector<std::string> trace;
    TraceListener a(trace, "A");
    TraceListener b(trace, "B");
    TraceListener c(trace, "C");
    Register(&a);
    Register(&b);
    Register(&c);

    controller->Update(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "B", "C"}));

    trace.clear();
    // B itself still runs; its answer only keeps C from being called.
    b.result = false;
    controller->Update(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "B"}));

    trace.clear();
    a.result = false;
    controller->Update(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"A"}));
}

TEST_F(InputControllerTest, ListenersChangedDuringDispatch)
{
    std::vector<std::string> trace;
    TraceListener a(trace, "A");
    TraceListener b(trace, "B");
    TraceListener late(trace, "late");
    Register(&a);
    Register(&b);
    // A removes B and registers another: B is not called again, the new one runs from the next frame.
    a.action = [&] {
        controller->UnregisterInputListener(&b);
        controller->RegisterInputListener(&late);
        // The action must run once only. In the second frame it would unregister B again, which
        // logs a warning, and register late a second time.
        a.action = nullptr;
    };
    // Replaces what Register collected: B is gone by then and removing it again would warn, while
    // late was registered without the helper.
    listenersToRemove = {&a, &late};

    controller->Update(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"A"}));
    trace.clear();
    controller->Update(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "late"}));
}

TEST_F(InputControllerTest, EarliestRegisteredMapperThatKnowsTheNameDecides)
{
    TableMapper first;
    TableMapper second;
    TableMapper third;
    first.values = {{"fire", 1.0f}};
    second.values = {{"fire", 0.0f}, {"move forward", 0.5f}};
    third.values = {{"move forward", 0.25f}, {"esc", 1.0f}};
    Register(&first);
    Register(&second);
    Register(&third);

    // The first mapper's 1.0f wins over the second's 0.0f; for "move forward" the first knows
    // nothing, so the second's 0.5f wins over the third's 0.25f.
    EXPECT_EQ(controller->GetValue("fire"), 1.0f);
    EXPECT_EQ(controller->GetValue("move forward"), 0.5f);
    EXPECT_EQ(controller->GetValue("esc"), 1.0f);
    // Every mapper is asked every time, even after one has answered.
    EXPECT_EQ(first.questions, 3);
    EXPECT_EQ(third.questions, 3);

    // The value that means "unknown" cannot be given as an answer.
    first.values["esc"] = InputMapper::UNKNOWN_VALUE;
    // The first mapper now has an entry for "esc", but it holds the marker, so the third mapper's
    // 1.0f is still the result.
    EXPECT_EQ(controller->GetValue("esc"), 1.0f);
    EXPECT_EQ(Debug::Instance()->GetWarningCount(), 0);
}

TEST_F(InputControllerTest, UnknownNameWarnsOnEveryCallAndReadsZero)
{
    // With no mapper registered at all, the result is the same as with one that does not know the
    // name: zero and a warning.
    EXPECT_EQ(controller->GetValue("jump"), 0.0f);

    TableMapper mapper;
    Register(&mapper);
    EXPECT_EQ(controller->GetValue("jump"), 0.0f);

    // Both warnings count; the second, the same line within a second, is held back as its repeat.
    EXPECT_EQ(ReadLog(), "***WARNING: InputController: have no mapping for jump\n");
    EXPECT_EQ(Debug::Instance()->GetWarningCount(), 2);
}

TEST_F(InputControllerTest, DevicesGoToTheLatestMapperThatTakesThem)
{
    TableMapper first;
    TableMapper second;
    TableMapper third;
    first.takes = "mouse";
    second.takes = "mouse";
    Register(&first);
    Register(&second);
    Register(&third);

    // The walk starts at the third mapper, which refuses, and ends at the second; the first is not
    // asked although it takes the mouse too.
    EXPECT_TRUE(controller->StartMapping("mouse"));
    EXPECT_TRUE(controller->StopMapping("mouse"));
    EXPECT_EQ(ReadLog(), "");
    // The walk ends at the first that takes the device.
    EXPECT_EQ(third.deviceRequests, 2);
    EXPECT_EQ(second.deviceRequests, 2);
    EXPECT_EQ(first.deviceRequests, 0);

    // All three mappers refuse, so each call returns false and logs one warning.
    EXPECT_FALSE(controller->StartMapping("joystick"));
    EXPECT_FALSE(controller->StopMapping("joystick"));
    EXPECT_EQ(ReadLog(), "***WARNING: InputController: could not start mapping for joystick\n"
                         "***WARNING: InputController: could not stop mapping for joystick\n");
}

TEST_F(InputControllerTest, UnregisteringWhatIsNotRegisteredWarns)
{
    std::vector<std::string> trace;
    TraceListener listener(trace, "A");
    TableMapper mapper;
    // Registered without the helper because the test removes the mapper itself; a listed one would
    // be removed again in TearDown.
    controller->RegisterInputMapper(&mapper);
    controller->UnregisterInputMapper(&mapper);
    EXPECT_EQ(ReadLog(), "");

    controller->UnregisterInputMapper(&mapper);
    controller->UnregisterInputListener(&listener);
    EXPECT_EQ(ReadLog(), "\n***WARNING: InputController::UnregisterInputMapper: could not find Mapper"
                         "\n***WARNING: InputController::UnregisterInputListener: could not find listener");
    EXPECT_FALSE(controller->Exit());
}

TEST_F(InputControllerTest, ListenerRegisteredTwiceLosesItsLatestPlace)
{
    std::vector<std::string> trace;
    TraceListener a(trace, "A");
    TraceListener b(trace, "B");
    Register(&a);
    Register(&b);
    controller->RegisterInputListener(&a);
    // The order is A, B, A here and one call removes one entry. Taking the last A leaves A, B;
    // taking the first would leave B, A. TearDown removes the A that remains.
    controller->UnregisterInputListener(&a);

    controller->Update(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "B"}));
}
