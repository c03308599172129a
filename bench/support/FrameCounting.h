#pragma once
// What the frame benchmarks share: one measured frame in a function of its own (callgrind counts inside it only,
// see each program's frame-instructions.sh), and, where the kernel lets a process count its own instructions
// (perf events), the "instr/frame" counter: user-space instructions per frame, a figure that does not depend on
// the machine's clock.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#ifdef __linux__
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/engine/PlayerLoop.h"

namespace BenchSupport {

// Counts the user-space instructions this thread retires; Valid() is false where perf events are not allowed.
class InstructionCounter {
public:
    InstructionCounter() {
#ifdef __linux__
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_HARDWARE;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        _fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
#endif
    }
    ~InstructionCounter() {
#ifdef __linux__
        if (_fd >= 0) close(_fd);
#endif
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool Valid() const { return _fd >= 0; }
    void Start() {
#ifdef __linux__
        if (_fd < 0) return;
        ioctl(_fd, PERF_EVENT_IOC_RESET, 0);
        ioctl(_fd, PERF_EVENT_IOC_ENABLE, 0);
#endif
    }
    std::uint64_t Stop() {
        std::uint64_t count = 0;
#ifdef __linux__
        if (_fd < 0) return 0;
        ioctl(_fd, PERF_EVENT_IOC_DISABLE, 0);
        if (read(_fd, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) count = 0;
#endif
        return count;
    }

private:
    int _fd = -1;
};

// One measured frame; callgrind counts inside this function only (--toggle-collect='*BenchFrame*').
__attribute__((noinline)) inline void BenchFrame() { Engine::PlayerLoop::RunFrame(); }

// Runs frames for the benchmark loop; `before` (input injection) runs ahead of each frame.
template <class F>
void RunFramesCounted(benchmark::State& state, F&& before) {
    InstructionCounter counter;
    counter.Start();
    for (auto _ : state) {
        before();
        BenchFrame();
    }
    const std::uint64_t instructions = counter.Stop();
    if (counter.Valid() && state.iterations() > 0)
        state.counters["instr/frame"] = static_cast<double>(instructions) / static_cast<double>(state.iterations());
}

}  // namespace BenchSupport
