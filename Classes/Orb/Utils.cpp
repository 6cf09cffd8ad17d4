#include "Orb/Utils.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "eng/BraceText.h"
#include "eng/SpriteFrameCache.h"

namespace {
constexpr const char* kFallbackFrame = "chuangketie_bg_01.png";
}

std::vector<std::string> Utils::SplitString(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    // The width keeps the scan inside the buffer whatever the length of the text.
    char content[128] = {0};
    if (std::sscanf(text.c_str(), "{%127[^}]", content) != 1) return pieces;
    std::string body(content);
    if (body.empty()) return pieces;
    // An empty separator would never advance: the whole content is then one piece.
    if (separator.empty()) {
        pieces.push_back(body);
        return pieces;
    }
    body += separator;
    size_t pos = 0;
    while (pos < body.size()) {
        size_t next = body.find(separator, pos);
        if (next == std::string::npos) break;
        pieces.push_back(body.substr(pos, next - pos));
        pos = next + separator.size();
    }
    return pieces;
}

std::vector<int> Utils::SplitStringToInt(const std::string& text, const std::string& separator) {
    std::vector<int> values;
    for (const std::string& piece : SplitString(text, separator)) {
        // strtol instead of "%d": the same reading, but an out-of-range number is clamped, not UB.
        const char* s = piece.c_str();
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(s, &end, 10);
        if (end == s) v = 0;
        if (v > INT_MAX) v = INT_MAX;
        if (v < INT_MIN) v = INT_MIN;
        values.push_back(static_cast<int>(v));
    }
    return values;
}

// Missing trailing numbers stay 0, as records written by hand may leave them out.
eng::Vec2 Utils::PointFromString(const std::string& text) {
    float v[2] = {0, 0};
    eng::BraceText(text.c_str()).leadingList(v, 2);
    return {v[0], v[1]};
}

eng::Rect Utils::RectFromString(const std::string& text) {
    float v[4] = {0, 0, 0, 0};
    eng::BraceText(text.c_str()).leadingList(v, 4);
    return {v[0], v[1], v[2], v[3]};
}

eng::SpriteFrame* Utils::getSpriteFrame(const std::string& name) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    if (cache->hasSpriteFrame(name)) return cache->getSpriteFrameByName(name);
    // Logs the assertion line when the fallback is missing as well.
    return cache->getSpriteFrameByName(kFallbackFrame);
}
