// A child process with its standard input and output on pipes and its standard error in a file:
// the autoplayer runs the game's headless runner through it, one command line at a time.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace autoplay {

class Child {
public:
    using Clock = std::chrono::steady_clock;

    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Kills the child if it still runs.
    ~Child();

    // Starts argv[0] with the arguments; its standard error goes to `stderrPath`. False with `error`.
    bool start(const std::vector<std::string>& argv, const std::string& stderrPath, std::string& error);
    // Writes one line to the child's standard input; false when the child has closed it.
    bool send(const std::string& line);
    enum class Read { Line, End, Timeout };
    // One line of the child's standard output (without the newline), waiting until `deadline`.
    Read readLine(std::string& line, Clock::time_point deadline);
    // Closes the child's input (the end of the script) and waits for it to exit until `deadline`,
    // killing it after that. The exit code, or -1 when it was killed or died of a signal.
    int finish(Clock::time_point deadline);

private:
    void kill();
    pid_t pid_ = -1;
    int in_ = -1;   // our end of the child's standard input
    int out_ = -1;  // our end of the child's standard output
    std::string buffer_;
};

}  // namespace autoplay
