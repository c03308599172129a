// The cost of one subject emission to 1 and to 100 subscribers, and through a short operator chain; and a keyed
// replaying subject republishing the same keys frame after frame (the tapping game's 64 heart positions), with
// the allocations it makes per republished value (0 once every key was seen).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/rx/Subject.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// g++ 12 takes the replaced pair for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

void BM_SubjectOnNext(benchmark::State& state) {
    Rx::Subject<int> subject;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i) subject.Subscribe([&sum](int v) { sum += v; });
    int value = 0;
    for (auto _ : state) {
        subject.OnNext(++value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubjectOnNext)->Arg(1)->Arg(100);

void BM_SubjectOnNextThroughWhereSelect(benchmark::State& state) {
    Rx::Subject<int> subject;
    long long sum = 0;
    subject.Where([](int v) { return (v & 1) == 0; }).Select([](int v) { return v * 2; }).Subscribe([&sum](int v) {
        sum += v;
    });
    int value = 0;
    for (auto _ : state) {
        subject.OnNext(++value);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SubjectOnNextThroughWhereSelect);

// The shape of a heart's position item.
struct SlotPos {
    int Slot = 0;
    int Lv = 0;
    struct {
        float x = 0, y = 0;
    } Pos;
};

void BM_KeyedReplaySubjectRepublish(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    Rx::KeyedReplaySubject<SlotPos, int> subject([](const SlotPos& p) { return p.Slot; });
    float sum = 0;
    subject.Subscribe([&sum](const SlotPos& p) { sum += p.Pos.x; });
    for (int slot = 0; slot < keys; ++slot) subject.OnNext({slot, 5, {0, 0}});
    float x = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        x += 0.01f;
        for (int slot = 0; slot < keys; ++slot) subject.OnNext({slot, 5, {x, 1}});
        benchmark::DoNotOptimize(sum);
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_value"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * keys);
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_KeyedReplaySubjectRepublish)->Arg(65);

}  // namespace
