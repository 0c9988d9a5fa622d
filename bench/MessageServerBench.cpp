/*
 * Times the message server and the cast's name search: a broadcast to 1000 listeners, a send to
 * one of them, a message name turned into its id, and one object found among 500. Each benchmark
 * fills its tables before the loop, so that only the one call is measured.
 */
#include "engine/Cast.h"
#include "engine/MessageListener.h"
#include "engine/MessageServer.h"
#include "engine/Object.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

class CountingListener : public MessageListener
{
public:
    intptr_t OnMessage(int message, const void*) override
    {
        // Adds the message id itself, so count is the sum of the ids received and not the number
        // of calls.
        count += message;
        return 0;
    }

    int count = 0;
};

void BroadcastTo1000Listeners(benchmark::State& state)
{
    MessageServer server;
    // Sized once and never grown, so the addresses given to the server stay valid.
    std::vector<CountingListener> listeners(1000);
    for (CountingListener& listener : listeners)
        listener.SetListenerId(server.RegisterListener(&listener));
    int damage = server.GetMessageId("damage");
    for (auto _ : state)
        benchmark::DoNotOptimize(server.Send(MessageServer::BROADCAST, damage, nullptr));
}
BENCHMARK(BroadcastTo1000Listeners);

void AddressedSendAmong1000Listeners(benchmark::State& state)
{
    MessageServer server;
    std::vector<CountingListener> listeners(1000);
    for (CountingListener& listener : listeners)
        listener.SetListenerId(server.RegisterListener(&listener));
    int receiver = listeners[500].GetListenerId();
    int damage = server.GetMessageId("damage");
    for (auto _ : state)
        benchmark::DoNotOptimize(server.Send(receiver, damage, nullptr));
}
BENCHMARK(AddressedSendAmong1000Listeners);

void MessageIdLookup(benchmark::State& state)
{
    MessageServer server;
    // The timed name is the 151st of these 200, so the server has met it before the loop.
    for (int i = 0; i < 200; ++i)
        server.GetMessageId(("message " + std::to_string(i)).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(server.GetMessageId("message 150"));
}
BENCHMARK(MessageIdLookup);

void CastFindAmong500Members(benchmark::State& state)
{
    Cast cast;
    std::vector<Object> objects(500);
    // The name searched for, crate_499, is added last.
    for (size_t i = 0; i < objects.size(); ++i)
        cast.Add(&objects[i], ("Game Elements|crate_" + std::to_string(i)).c_str(), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(cast.Find("Game Elements|crate_499"));
}
BENCHMARK(CastFindAmong500Members);

} // namespace
