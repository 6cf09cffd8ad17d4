// The host of the desktop and headless builds: answers queries from a table (the runner's --host file),
// writes photos under the XDG pictures directory, sends e-mail through xdg-email and runs the exit flow
// (the desktop window lets the game ask in its own dialog first; headless quits at once). It has no
// store.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "OrbJniBackend.h"

class OrbJniDesktop : public OrbJniBackend {
public:
    // A query's answer: a boolean or, for getCaptureImgPath, a path.
    using Answer = std::variant<bool, std::string>;
    using Answers = std::map<std::string, Answer, std::less<>>;

    struct Options {
        Answers answers;
        // Asked when the game hands over the exit flow; true quits. Unset: quit at once (headless).
        std::function<bool()> confirmQuit;
        // A person at a desktop window: photos go to the pictures directory and xdg-email is started.
        // Off (headless), photos go under the writable directory and nothing outside is started.
        bool interactive = false;
        // The game asks before it hands over the exit flow (the desktop window): the host then says
        // it does not ask, and quits at once on ExitAD.
        bool quitAskedInGame = false;
    };

    explicit OrbJniDesktop(Options options);

    // Parses a JSON object of answers keyed by host method name. Every unknown key, wrong type or syntax
    // error adds one message naming it to `errors`; the valid answers are kept.
    static Answers parseAnswers(std::string_view json, std::vector<std::string>& errors);

    bool callVoid(const char* method, const char* signature, const std::vector<HostArg>& args) override;
    std::optional<bool> callBool(const char* method, const char* signature) override;
    std::optional<std::string> callString(const char* method, const char* signature) override;

    const Options& options() const { return options_; }

    // $XDG_PICTURES_DIR (from the environment or ~/.config/user-dirs.dirs), else ~/Pictures.
    static std::string picturesDirectory();

private:
    // Where getCaptureImgPath puts photos now, without choosing a file.
    std::string photoFolder() const;
    void sendEmail(const std::string& path);

    Options options_;
};
