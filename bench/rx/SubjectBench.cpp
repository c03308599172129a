// The cost of one subject emission to 1 and to 100 subscribers, and through a short operator chain.

#include <benchmark/benchmark.h>

#include "platform/rx/Subject.h"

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

}  // namespace
