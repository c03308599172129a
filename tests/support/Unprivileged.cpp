/*
 * Forks, runs the body in the child and carries its text back through a pipe. The parent reads
 * until the pipe closes, then collects the child's exit status and decides which text to return.
 */
#include "tests/support/Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace TestSupport {

namespace {

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A pipe write may be partial or interrupted, so it goes on from what was already written.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string RunUnprivileged(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t pid = ::fork();
    if (pid < 0) return std::string("fork: ") + std::strerror(errno);
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string report;
        // Groups go first, since after the user id changes the process may no longer change them.
        // Setting real, effective and saved ids leaves no way back to root.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0 ||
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
    // Drained before waitpid: a child with a report larger than the pipe's buffer would block in
    // write and never exit.
    for (;;) {
        ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The child's own path ends with 0, so anything else means a signal or an exit inside the
    // body. The number shown is the raw wait status: exit code 3 appears as 768.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally (status " + std::to_string(status) + ")" + (report.empty() ? "" : ": " + report);
    return report;
}

}  // namespace TestSupport
