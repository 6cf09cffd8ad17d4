/*
 * Runs one child process over two pipes. After a successful start(), send() and readLine() carry
 * whole lines; finish() then closes the input, so that the child sees end of file, and collects
 * its exit code. A descriptor or pid of -1 means closed or already reaped, which lets finish(),
 * kill() and the destructor follow one another without waiting twice.
 */
#include "Child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace autoplay {

Child::~Child() {
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
    kill();
}

bool Child::start(const std::vector<std::string>& argv, const std::string& stderrPath, std::string& error) {
    int toChild[2], fromChild[2];
    // Close-on-exec keeps our pipe ends out of the child, which would otherwise hold its own input
    // open and miss its end of file. The dup2 copies on 0 and 1 do not carry the flag.
    if (::pipe2(toChild, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        ::close(toChild[0]);
        ::close(toChild[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int rc = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // posix_spawn returns the error number itself, so the message uses rc and not errno.
    if (rc != 0) {
        pid_ = -1;
        ::close(toChild[1]);
        ::close(fromChild[0]);
        error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return false;
    }
    in_ = toChild[1];
    out_ = fromChild[0];
    return true;
}

bool Child::send(const std::string& line) {
    if (in_ < 0) return false;
    const std::string text = line + "\n";
    size_t done = 0;
    // A pipe may take only part of a long line, so the rest is written from where it stopped.
    while (done < text.size()) {
        const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

Child::Read Child::readLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
        // Buffered lines come first, even past the deadline or after the output has closed. A
        // chunk "a\nb\nc" gives "a", then "b", and "c" waits for its newline.
        const size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return Read::Line;
        }
        if (out_ < 0) return Read::End;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Read::Timeout;
        pollfd p{out_, POLLIN, 0};
        const int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return Read::Timeout;
        char chunk[65536];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(out_);
            out_ = -1;
            continue;
        }
        buffer_.append(chunk, size_t(n));
    }
}

int Child::finish(Clock::time_point deadline) {
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
    if (pid_ < 0) return -1;
    for (;;) {
        int status = 0;
        // WNOHANG returns at once, so the loop can alternate between checking for the exit and
        // draining output.
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (r < 0 && errno != EINTR) {
            pid_ = -1;
            return -1;
        }
        if (Clock::now() >= deadline) {
            kill();
            return -1;
        }
        // Drain what the child still writes, so a full pipe cannot hold it up.
        std::string ignored;
        // The wait of up to 20 ms paces the loop; once the output has ended readLine() returns
        // immediately, and the sleep prevents spinning.
        if (readLine(ignored, Clock::now() + std::chrono::milliseconds(20)) == Read::End) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

void Child::kill() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Reaping the killed child keeps it from staying a zombie.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

}  // namespace autoplay
