// Readers for the list, point and rectangle texts of the configuration files, and a sprite-frame
// lookup with a fallback picture. Bad input yields empty lists and zero values, never an error.
#pragma once
#include <string>
#include <vector>

#include "eng/Types.h"

namespace eng {
class SpriteFrame;
}

class Utils {
public:
    // "{a,b,c}" -> "a", "b", "c". The content between "{" and the first "}" (at most 127 characters
    // are read) is cut at every separator; empty pieces stay. No "{" or nothing inside: empty list.
    static std::vector<std::string> SplitString(const std::string& text, const std::string& separator);
    // As SplitString, each piece read as a decimal integer ("%d"); a piece without a number gives 0.
    static std::vector<int> SplitStringToInt(const std::string& text, const std::string& separator);
    // "{%g,%g}"; values the text does not give stay 0.
    static eng::Vec2 PointFromString(const std::string& text);
    // "{%g,%g,%g,%g}" as x, y, width, height; values the text does not give stay 0.
    static eng::Rect RectFromString(const std::string& text);
    // The frame of that name, else the "chuangketie_bg_01.png" frame, else null.
    static eng::SpriteFrame* getSpriteFrame(const std::string& name);
};
