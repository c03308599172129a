#pragma once
// Runs a piece of a test in a child process: to measure its memory on its own, or without the right to read files
// it does not own, so that a test can make a file unreadable by its permissions (root reads anything: a child of
// a root test drops to the unprivileged "nobody" ids first). The child shares the test's memory as it was at the
// fork (no other thread runs in it) and reports back a text.

#include <cstdint>
#include <functional>
#include <string>

namespace TestSupport {

// Runs `body` in a child process with the test's rights; the answer as below.
std::string RunInChild(const std::function<std::string()>& body);

// The child's answer: what `body` returned ("" for no complaint), or a text saying why the child failed (it
// threw, could not drop its rights, crashed). Folders the child must write to need permissions for it.
std::string RunUnprivileged(const std::function<std::string()>& body);

// The ids the child runs with when the test runs as root.
constexpr unsigned UnprivilegedId = 65534;

// This process's memory as the kernel counts it (/proc/self/status), in bytes; -1 when it cannot be read.
std::int64_t ResidentBytes();      // VmRSS
std::int64_t PeakResidentBytes();  // VmHWM
std::int64_t VirtualBytes();       // VmSize
// Sets the peak mark back to the present size (/proc/self/clear_refs); false when the kernel does not offer it.
bool ResetPeakResident();

}  // namespace TestSupport
