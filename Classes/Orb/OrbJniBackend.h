// What OrbJni sends its host calls through. One call is one static host method, named and typed as the
// host declares it (for example "showNativeAdWithRect", "(IIIII)V"). A backend reports a method it
// cannot reach as missing; OrbJni then applies the operation's default.
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

// An argument of a host method: a Java int or a Java string (UTF-8 text on our side).
using HostArg = std::variant<int, std::string>;

class OrbJniBackend {
public:
    virtual ~OrbJniBackend() = default;

    // A method returning nothing. False when the method is missing (nothing was called).
    virtual bool callVoid(const char* method, const char* signature, const std::vector<HostArg>& args) = 0;
    // A method returning a boolean; nullopt when the method is missing.
    virtual std::optional<bool> callBool(const char* method, const char* signature) = 0;
    // A method returning a string; nullopt when the method is missing or returned no string.
    virtual std::optional<std::string> callString(const char* method, const char* signature) = 0;
};
