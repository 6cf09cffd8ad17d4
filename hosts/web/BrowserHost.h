// The host bridge of the browser page: photos are kept in memory and offered as a download, there is
// no ad network, store or mail program, and the exit flow asks on the page before the game ends.
#pragma once
#include "Orb/OrbJniBackend.h"

class BrowserHost : public OrbJniBackend {
public:
    bool callVoid(const char* method, const char* signature, const std::vector<HostArg>& args) override;
    std::optional<bool> callBool(const char* method, const char* signature) override;
    std::optional<std::string> callString(const char* method, const char* signature) override;

private:
    int photos_ = 0;
};
