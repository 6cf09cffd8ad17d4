// Runs the molaroo binary of this build as a child process and reads what it leaves behind: the
// saved settings file and the trace.
#pragma once
#include <rapidjson/document.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace faults {

inline std::string binary() { return MOLAROO_BINARY; }

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Saved settings as key -> JSON text of the value ("true", "3").
using Settings = std::map<std::string, std::string>;

inline std::string jsonText(const rapidjson::Value& v) {
    if (v.IsBool()) return v.GetBool() ? "true" : "false";
    if (v.IsInt()) return std::to_string(v.GetInt());
    return "?";
}

// The settings file: nothing when there is none yet, an error text when it does not read as an object
// of booleans and integers.
inline std::optional<Settings> readSettings(const std::filesystem::path& file, std::string& error) {
    Settings out;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return out;
    const std::string text = readFile(file);
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    if (d.HasParseError() || !d.IsObject()) {
        error = "does not parse: '" + text + "'";
        return std::nullopt;
    }
    for (const auto& m : d.GetObject()) {
        if (!m.value.IsBool() && !m.value.IsInt()) {
            error = std::string("value of ") + m.name.GetString() + " is neither a boolean nor an integer";
            return std::nullopt;
        }
        out[m.name.GetString()] = jsonText(m.value);
    }
    return out;
}

inline bool boolOf(const Settings& s, const std::string& key, bool def) {
    auto it = s.find(key);
    return it == s.end() ? def : it->second == "true";
}
inline int intOf(const Settings& s, const std::string& key, int def) {
    auto it = s.find(key);
    return it == s.end() ? def : std::stoi(it->second);
}

// Complete lines of a trace file (a killed run may leave a cut last line, which is dropped).
inline std::vector<std::string> traceLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    const std::string text = readFile(file);
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    return lines;
}

struct Child {
    pid_t pid = -1;
};

inline std::vector<char*> argvOf(std::string& exe, std::vector<std::string>& args) {
    std::vector<char*> argv{exe.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Starts the binary with these arguments, stdout and stderr into the given files.
inline Child spawn(std::vector<std::string> args, const std::string& out, const std::string& err) {
    std::string exe = binary();
    std::vector<char*> argv = argvOf(exe, args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child c;
    if (posix_spawn(&c.pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

// Waits for the child; its exit code, or 128 + the signal that ended it.
inline int waitFor(Child c) {
    int status = 0;
    while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Sets this process's own file-size limit and the SIGXFSZ disposition for a scope, and puts both back
// after it. Pipes, such as the test's output, are not limited.
class FileSizeLimit {
public:
    FileSizeLimit(rlim_t bytes, void (*onSignal)(int)) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, onSignal);
        rlimit limited{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

struct Captured {
    int code = -1;
    std::string out, err;
};

// Runs the binary to its end with stdout and stderr read through pipes. With refuseWrites the child
// may write no byte to any regular file: RLIMIT_FSIZE 0 with SIGXFSZ ignored, so every write fails
// with EFBIG the way a full or refusing disk fails it (pipes are not limited).
inline Captured runCaptured(std::vector<std::string> args, bool refuseWrites) {
    std::string exe = binary();
    std::vector<char*> argv = argvOf(exe, args);
    int outPipe[2], errPipe[2];
    Captured r;
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0), ::dup2(outPipe[1], 1), ::dup2(errPipe[1], 2);
        if (refuseWrites) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
        }
        ::execve(exe.c_str(), argv.data(), environ);
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    int open = 2;
    char buf[65536];
    while (open > 0 && ::poll(fds, 2, -1) >= 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, size_t(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    r.code = waitFor(Child{pid});
    return r;
}

}  // namespace faults
