// One broadcast of one integer to 100 listeners on each of the two buses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "framework/event_center.h"
#include "framework/message_center.h"

namespace {

// Times one broadcast per iteration on either bus, with listeners that add the value to a shared
// sum, so each broadcast of 1 raises it by 100.
constexpr int kListeners = 100;

// The delegates hold a reference to the caller's sum, which must outlive them.
std::vector<engine::Delegate<int32_t>> MakeListeners(int64_t& sum) {
  std::vector<engine::Delegate<int32_t>> listeners;
  for (int i = 0; i < kListeners; ++i) listeners.emplace_back([&sum](int32_t v) { sum += v; });
  return listeners;
}

void BM_EventCenterBroadcast100(benchmark::State& state) {
  int64_t sum = 0;
  auto listeners = MakeListeners(sum);
  for (const auto& l : listeners) EventCenter::AddListener(ItemClickEvent::MixItemClick, l);
  for (auto _ : state) {
    EventCenter::Broadcast(ItemClickEvent::MixItemClick, 1);
    benchmark::DoNotOptimize(sum);
  }
  // The static bus outlives this function, so delegates pointing at the local sum must not stay
  // registered.
  for (const auto& l : listeners) EventCenter::RemoveListener(ItemClickEvent::MixItemClick, l);
}
BENCHMARK(BM_EventCenterBroadcast100);

void BM_MessageCenterBroadcast100(benchmark::State& state) {
  int64_t sum = 0;
  auto listeners = MakeListeners(sum);
  // Declared last, this local bus is destroyed before the listeners and sum.
  MessageCenter bus;
  for (const auto& l : listeners) bus.AddListener("FloorPointerDown", l, 0);
  for (auto _ : state) {
    bus.Broadcast("FloorPointerDown", 1);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MessageCenterBroadcast100);

}  // namespace
