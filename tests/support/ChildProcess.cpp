/*
 * Runs a function in a forked child and brings its returned text back through a pipe, and reads
 * this process's memory figures from Linux's /proc. Failures of the fork, the body or the child
 * come back as text in the same string, so a caller compares it with the report it expects.
 */
#include "tests/support/ChildProcess.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

namespace TestSupport {

namespace {

// A write may take only part of the text, so it goes on from `done`; an interrupted call is
// retried and other errors end it silently.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

namespace {

std::string RunChild(const std::function<std::string()>& body, bool dropRights) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t pid = ::fork();
    if (pid < 0) return std::string("fork: ") + std::strerror(errno);
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string report;
        // Groups and group id go before the user id, because without root they could no longer be
        // changed. A caller who is not root skips this and runs the body as is.
        if (dropRights && ::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0 ||
                                 ::setresuid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0)) {
            report = std::string("could not drop root's rights: ") + std::strerror(errno);
        } else {
            try {
                report = body();
            } catch (const std::exception& e) {
                report = std::string("the child threw: ") + e.what();
            } catch (...) {
                report = "the child threw";
            }
        }
        WriteAll(pipeFds[1], report);
        ::close(pipeFds[1]);
        ::_exit(0);  // no test teardown, no static destructors in the child
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    for (;;) {
        // The pipe is drained before waitpid; waiting first would hang on a report larger than the
        // pipe's buffer.
        ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The number shown is the raw wait status: signal 9 appears as 9, exit code 1 as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally (status " + std::to_string(status) + ")" + (report.empty() ? "" : ": " + report);
    return report;
}

// The colon in the prefix rules out longer field names. "VmRSS: 1234 kB" gives 1234 * 1024 =
// 1263616; a missing field gives -1.
std::int64_t StatusField(const char* name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        return std::stoll(line.substr(prefix.size())) * 1024;  // "  1234 kB"
    }
    return -1;
}

}  // namespace

std::string RunInChild(const std::function<std::string()>& body) { return RunChild(body, false); }
std::string RunUnprivileged(const std::function<std::string()>& body) { return RunChild(body, true); }

std::int64_t ResidentBytes() { return StatusField("VmRSS"); }
std::int64_t PeakResidentBytes() { return StatusField("VmHWM"); }
std::int64_t VirtualBytes() { return StatusField("VmSize"); }

bool ResetPeakResident() {
    std::ofstream out("/proc/self/clear_refs");
    // Writing 5 lowers the peak (VmHWM) to the current resident size. The flush makes a refused
    // write show in the returned state.
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace TestSupport
