/*
 * Runs programs for the tests through fork and execv, collecting stdout and stderr through two
 * pipes. runProgram and runBounded both go through one run function. It polls both pipes until
 * each reaches end of file, kills the child with SIGKILL if a limit is given and passes, then
 * reaps it with wait4 for the exit code, wall time and peak resident memory. readText returns a
 * file's raw bytes.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veskar::test {

std::string readText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are, with no line-ending translation.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

BoundedResult run(const std::string& program, const std::vector<std::string>& args,
                  std::optional<std::chrono::milliseconds> limit) {
    BoundedResult result;
    int outPipe[2], errPipe[2];
    // If a pipe cannot be made, the default result is returned with exitCode -1 and nothing run.
    if (pipe(outPipe) != 0) return result;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    // In the child, all four pipe ends are closed after dup2, so only stdout and stderr hold the
    // write sides. The parent's reads then reach end of file when the child exits.
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(outPipe[1]);
        close(errPipe[0]);
        close(errPipe[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails. _exit leaves this copy of the test process without running
        // its exit handlers, and the parent sees exit code 127.
        _exit(127);
    }
    // Once the parent closes its write ends, read can return 0 when the child is done. Without
    // this the loop below would never end.
    close(outPipe[1]);
    close(errPipe[1]);
    // Read both pipes together so that neither can fill up and stall the child.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        // -1 makes poll wait with no timeout. This applies when there is no limit, and also after
        // the kill, when the loop only drains the pipes until they close.
        int wait = -1;
        if (limit && !result.killed) {
            const auto left = *limit - std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - start);
            // Once the time left reaches zero the child is killed once. The loop goes on until the
            // pipes hang up.
            if (left.count() <= 0) {
                kill(pid, SIGKILL);
                result.killed = true;
            } else {
                wait = static_cast<int>(left.count());
            }
        }
        const int ready = poll(fds, 2, wait);
        if (ready < 0) break;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is included so that a closed pipe is read once more, returns 0 and is
            // retired. An fd set to -1 is skipped here and ignored by poll.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    rusage usage{};
    // wait4 both reaps the child and gives its resource use. exitCode stays -1 when the child
    // ended by a signal, as after the kill.
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.maxRssKb = usage.ru_maxrss;
    }
    // Wall time runs from just before the fork until the child has been reaped.
    result.wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return result;
}

} // namespace

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args) {
    return run(program, args, std::nullopt);
}

BoundedResult runBounded(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds limit) {
    return run(program, args, limit);
}

} // namespace veskar::test
