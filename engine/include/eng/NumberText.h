// Floating-point numbers to and from their shortest decimal text. The standard library's to_chars and
// from_chars do this where they handle floating point; where they do not (the browser build's library),
// printf/strtod give the same text and values.
#pragma once
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace eng {

#if defined(__cpp_lib_to_chars) || defined(__GLIBCXX__)
#define ENG_FLOAT_CHARCONV 1
#else
#define ENG_FLOAT_CHARCONV 0
#endif

// The shortest text that reads back to v (v finite).
template <class T>
std::string shortestDecimal(T v) {
    char buf[40];
#if ENG_FLOAT_CHARCONV
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
#else
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (T(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
#endif
}

// The whole of s as a number in from_chars' general format (no leading '+' or space); nullopt otherwise.
inline std::optional<double> parseDecimal(std::string_view s) {
    double v = 0;
#if ENG_FLOAT_CHARCONV
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
#else
    // strtod also reads hexadecimal and leading spaces, which the general format does not.
    if (s.empty() || s[0] == '+' || s[0] == ' ' || s[0] == '\t' || s[0] == '\n' ||
        s.find_first_of("xX") != std::string_view::npos)
        return std::nullopt;
    const std::string text(s);
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
#endif
    return v;
}

}  // namespace eng
