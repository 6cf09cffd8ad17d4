/*
 * Checks the helpers that turn numbers into text and brace-wrapped lists such as "{1,2,3}" into
 * strings, integers, points and rectangles, and the sprite frame lookup with its fallback. The
 * parsing tests are mostly tables: a row's text goes through the helper, the result is compared
 * with the expected values, and the text is printed on a mismatch. The sprite test runs on the
 * game fixture because it works on the shared frame cache and reads the captured log, and it
 * empties that cache before and after.
 */
#include <gtest/gtest.h>

#include "support/InProcess.h"
#include "Orb/OrbString.h"
#include "Orb/Utils.h"
#include "eng/SpriteFrame.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture2D.h"

namespace {

TEST(OrbStringTest, FormatsAndCutsAtFifteenCharacters) {
    EXPECT_EQ(OrbString::int2String(-5), "-5");
    EXPECT_EQ(OrbString::int2String(0), "0");
    EXPECT_EQ(OrbString::int2String(123456789012345678LL), "123456789012345");
    // The minus sign counts toward the fifteen characters, so 14 digits of the minimum remain.
    EXPECT_EQ(OrbString::int2String(INT64_MIN), "-92233720368547");
}

struct SplitCase {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
};

TEST(UtilsTest, SplitStringTable) {
    // The text must open with a brace at its very first character, while the closing brace may be
    // missing. The first closing brace ends the content. Empty pieces between separators are kept,
    // yet "{}" gives no piece at all.
    const SplitCase cases[] = {
        {"{1,2,3}", ",", {"1", "2", "3"}},
        {"{5}", ",", {"5"}},
        {"{1,,3}", ",", {"1", "", "3"}},
        {"{1,2,}", ",", {"1", "2", ""}},
        {"{,}", ",", {"", ""}},
        {"{}", ",", {}},
        {"1,2,3", ",", {}},
        {"", ",", {}},
        {" {1,2}", ",", {}},
        {"{1,2", ",", {"1", "2"}},
        {"{a::b::c}", "::", {"a", "b", "c"}},
        {"{1,2}tail}", ",", {"1", "2"}},
        // An empty separator would never move on: the content is one piece.
        {"{1,2}", "", {"1,2"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::SplitString(c.text, c.separator), c.pieces) << c.text;
    }
}

TEST(UtilsTest, SplitStringReadsAtMost127CharactersOfLongContent) {
    std::string longList = "{" + std::string(300, '7') + ",8}";
    auto pieces = Utils::SplitString(longList, ",");
    // The first separator comes after 300 digits, beyond the 127 characters read, so the 8 is lost
    // and one piece is left.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].size(), 127u);
}

TEST(UtilsTest, SplitStringToIntTable) {
    struct Case {
        const char* text;
        // Pieces convert leniently: leading blanks are skipped, "9y" gives 9, "x" and an empty
        // piece give 0, and values beyond 32 bits clamp to the nearest limit.
        std::vector<int> values;
    } cases[] = {
        {"{3,1,2}", {3, 1, 2}},
        {"3,1,2", {}},
        {"{12,0,14,15}", {12, 0, 14, 15}},
        {"{3,-1,4,5}", {3, -1, 4, 5}},
        {"{ 7,x,9y,}", {7, 0, 9, 0}},
        {"{1,,3}", {1, 0, 3}},
        {"{99999999999,-99999999999}", {INT32_MAX, INT32_MIN}},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::SplitStringToInt(c.text, ","), c.values) << c.text;
}

TEST(UtilsTest, PointsAndRectanglesKeepZeroForMissingValues) {
    EXPECT_EQ(Utils::PointFromString("{1.5,-2}"), eng::Vec2(1.5f, -2));
    EXPECT_EQ(Utils::PointFromString("{4}"), eng::Vec2(4, 0));
    EXPECT_EQ(Utils::PointFromString("junk"), eng::Vec2());
    EXPECT_EQ(Utils::RectFromString("{10,20,30,40}"), eng::Rect(10, 20, 30, 40));
    EXPECT_EQ(Utils::RectFromString("{10,20}"), eng::Rect(10, 20, 0, 0));
    EXPECT_EQ(Utils::RectFromString(""), eng::Rect());
    // A number that is not plain decimal ends the list rather than giving a non-finite position.
    EXPECT_EQ(Utils::PointFromString("{nan,1}"), eng::Vec2());
    // The 1 before the bad number is kept, but the 3 and 4 after it are dropped instead of moving
    // into the wrong fields.
    EXPECT_EQ(Utils::RectFromString("{1,inf,3,4}"), eng::Rect(1, 0, 0, 0));
}

class SpriteFrameFallbackTest : public testsupport::GameTest {};

TEST_F(SpriteFrameFallbackTest, UnknownNameGivesTheBandAidBackground) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    // With the cache emptied, the fallback frame is missing too, so the lookup has nothing to give
    // but null.
    cache->removeSpriteFrames();
    EXPECT_EQ(Utils::getSpriteFrame("nothing.png"), nullptr);
    EXPECT_GE(logs_.size(), 1u);  // the missing fallback is reported

    auto* tex = new eng::Texture2D();
    auto* fallback = eng::SpriteFrame::create(tex, eng::Rect(0, 0, 4, 4));
    auto* own = eng::SpriteFrame::create(tex, eng::Rect(0, 0, 2, 2));
    cache->addSpriteFrame(fallback, "chuangketie_bg_01.png");
    cache->addSpriteFrame(own, "own.png");
    tex->release();
    EXPECT_EQ(Utils::getSpriteFrame("own.png"), own);
    EXPECT_EQ(Utils::getSpriteFrame("nothing.png"), fallback);
    cache->removeSpriteFrames();
}

}  // namespace
