#pragma once
// Runs a piece of a test in a child process that has no right to read files it does not own, so that a test can
// make a file unreadable by its permissions (root reads anything: a child of a root test drops to the unprivileged
// "nobody" ids first). The child shares the test's memory as it was at the fork and reports back a text.

#include <functional>
#include <string>

namespace TestSupport {

// The child's answer: what `body` returned ("" for no complaint), or a text saying why the child failed (it
// threw, could not drop its rights, crashed). Folders the child must write to need permissions for it.
std::string RunUnprivileged(const std::function<std::string()>& body);

// The ids the child runs with when the test runs as root.
constexpr unsigned UnprivilegedId = 65534;

}  // namespace TestSupport
