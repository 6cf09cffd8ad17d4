// The front-end screens' art in the built runtime tree: every sheet of the preload list, frame,
// skeleton and armature the loading, home, selection and wheel screens ask for loads
// through the engine without an error line, the start sign can be hit where it is drawn, and the
// screens composed from these pieces render (previews are written for people to look at).
#include <gtest/gtest.h>

#include "support/Art.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "eng/Armature.h"
#include "eng/ArmatureAnimation.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/GLView.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/ParticleSystem.h"
#include "eng/Platform.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Skeleton.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"

namespace {

using namespace eng;

class FrontArt : public arttest::ArtTest {};

// Names come from three sources: the literal list, the numbered pictures and the fields of the
// role records. They are gathered first and looked up in one loop, so a picture that a record
// names is held to the same check as one written here.
TEST_F(FrontArt, PreloadedSheetsHoldEveryFrameTheScreensName) {
    // Has to come before the lookups, since the test adds no sheet to the frame cache by itself.
    loadGatherSheets();
    std::vector<std::string> frames = {
        // loading screen and loading overlay
        "loading_bg.jpg", "ui_loading_bg.png", "ui_loading_img.png",
        // home
        "home_bg.png", "home_btn_parents.png", "home_btn_parents_pressed.png", "common_icon_share.png",
        "common_icon_star.png", "common_icon_music_on.png", "common_icon_music_off.png",
        // patient selection and the new-patient popup
        "room_out_bg.jpg", "select_lock.png", "select_shadow.png", "unlock_card.png", "unlock_glow.png",
        "common_icon_back.png", "common_icon_left.png", "common_icon_right.png", "tips_finger.png",
        // mode wheel
        "select_bg.png", "mode_wheel.png", "mode_pointer.png", "mode_pedestal.png", "mode_frame.png",
        "mode_btn_start.png", "mode_btn_start_pressed.png", "mode_btn_next.png", "mode_btn_next_pressed.png",
        "mode_btn_back.png", "mode_btn_back_pressed.png", "mode_hanbao.png", "mode_haixian.png",
        "mode_tangguo.png", "mode_bingshan.png", "mode_huoguo.png", "mode_zuqiu.png"};
    // Only the middle number changes: role_select_1_btn_1.png up to role_select_6_btn_1.png.
    for (int i = 1; i <= 6; ++i) frames.push_back("role_select_" + std::to_string(i) + "_btn_1.png");
    // The patients' pictures, by the names their records give.
    rapidjson::Document roles = json("config/Role.json");
    // Size() and GetArray() need an array, so a config that failed to parse must end the test
    // here.
    ASSERT_TRUE(roles.IsArray());
    // The loop below would follow a table of another length without complaint; this line is what
    // notices a record added or dropped.
    EXPECT_EQ(roles.Size(), 6u);
    for (const auto& r : roles.GetArray())
        for (const char* key : {"CheckImg", "unCheckImg", "ModeSelectImg"}) {
            // HasMember comes first because RapidJSON asserts on operator[] with an absent key. A
            // failure leaves the whole test, so the collected frames are then not looked up.
            ASSERT_TRUE(r.HasMember(key) && r[key].IsString()) << key;
            frames.push_back(r[key].GetString());
        }
    auto* cache = SpriteFrameCache::getInstance();
    // A non-fatal check, so one run names all the missing frames rather than just the first.
    for (const std::string& f : frames) EXPECT_TRUE(cache->hasSpriteFrame(f)) << f;
    // Buttons are touch targets of at least 88 units, and their states swap in place.
    for (const char* b : {"home_btn_parents", "mode_btn_start", "mode_btn_next", "mode_btn_back"}) {
        SpriteFrame* n = cache->getSpriteFrameByName(std::string(b) + ".png");
        SpriteFrame* p = cache->getSpriteFrameByName(std::string(b) + "_pressed.png");
        // Both frames are dereferenced below, so a missing one ends the test with the button's
        // name instead of a null access.
        ASSERT_TRUE(n && p) << b;
        // The bound is inclusive and applies to each side by itself: 88 by 88 passes, while 120 by
        // 80 fails on height.
        EXPECT_GE(n->getOriginalSize().width, 88) << b;
        EXPECT_GE(n->getOriginalSize().height, 88) << b;
        // Only the normal picture is measured against 88; equal sizes carry that bound over to the
        // pressed one.
        EXPECT_EQ(n->getOriginalSize().width, p->getOriginalSize().width) << b;
        EXPECT_EQ(n->getOriginalSize().height, p->getOriginalSize().height) << b;
    }
    EXPECT_EQ(errorText(), "");
}

// The name is the file stem under spine/, shared by the .json and the .atlas. The animations are
// played in list order on a single skeleton, so each one starts from the pose the previous one
// left.
struct SkeletonCase {
    const char* name;
    std::vector<const char*> animations;
};

TEST_F(FrontArt, SkeletonsLoadWithTheAnimationsTheHomeScreenPlays) {
    // Animation names must match the skeleton data letter for letter: "chuxian" belongs to start
    // and "chuxina" to logo. The preview test plays the same two spellings, so a rename in the
    // data has to reach both places.
    const SkeletonCase cases[] = {{"start", {"chuxian", "xunhuan", "start"}},
                                  {"fengmian", {"animation"}},
                                  {"logo", {"chuxina", "xunhuan"}}};
    for (const auto& c : cases) {
        const std::string base = std::string("spine/") + c.name;
        // No parent node holds this skeleton, so the RefPtr keeps it alive while its animations
        // are played.
        RefPtr<Skeleton> s(Skeleton::createWithFile(base + ".json", base + ".atlas", 1.f));
        ASSERT_TRUE(s) << base;
        for (const char* a : c.animations) {
            EXPECT_TRUE(s->setAnimation(0, a, false)) << base << " " << a;
            s->update(0.3f);  // poses every slot through its regions
        }
    }
    EXPECT_EQ(errorText(), "");
}

TEST_F(FrontArt, StartSignIsHitWhereItIsDrawnFromItsFirstPose) {
    RefPtr<Skeleton> s(Skeleton::createWithFile("spine/start.json", "spine/start.atlas", 1.f));
    ASSERT_TRUE(s);
    // The home screen takes the polygon once, right after posing the first frame of "chuxian",
    // where the board itself is still scaled to nothing.
    s->setAnimation(0, "chuxian", false);
    s->addAnimation(0, "xunhuan", true, 0);
    // A zero step applies the first frame without moving time on. The bounds below are taken from
    // the current pose, so this must come before them.
    s->update(0);
    SkeletonBounds bounds;
    bounds.update(*s, true);
    const std::vector<Vec2>* poly = bounds.getPolygon("collision", "collision");
    ASSERT_TRUE(poly);
    struct Hit { Vec2 p; bool in; };
    // The skeleton is neither moved nor parented, so the points are in its own coordinates. Pairs
    // close to an edge pin the outline: straight down, (0, -60) is in and (0, -80) is out; to the
    // left, -140 is in and -175 is out; at the upper right corner, (140, 40) is in and (148, 64)
    // is out.
    const Hit hits[] = {{{0, 0}, true},     {{-140, 0}, true},  {{140, 40}, true}, {{0, -60}, true},
                        {{0, 90}, false},   {{-175, 0}, false}, {{148, 64}, false}, {{0, -80}, false}};
    for (const Hit& h : hits)
        EXPECT_EQ(Skeleton::polygonContainsPoint(*poly, h.p), h.in) << h.p.x << "," << h.p.y;
    EXPECT_EQ(errorText(), "");
}

TEST_F(FrontArt, ArmaturesOfTheRecordsAndTheLoadingAnimationPlay) {
    loadGatherSheets();
    struct Want { std::string file, armature, movement; };
    // The two loading movements are listed by hand; the other cases are added from the animation
    // records. Both name the same file, so addArmatureFileInfo must also succeed for a file that
    // was added before.
    std::vector<Want> wants = {{"Ani/LoadAnimation/LoadAnimation.ExportJson", "LoadAnimation", "Ani_loading"},
                               {"Ani/LoadAnimation/LoadAnimation.ExportJson", "LoadAnimation", "Ani_loading1"}};
    rapidjson::Document ani = json("config/Ani.json");
    ASSERT_TRUE(ani.IsArray());
    std::vector<int> ids;
    for (const auto& r : ani.GetArray()) {
        ids.push_back(r["ID"].GetInt());
        wants.push_back({r["FilePath"].GetString(), r["FileName"].GetString(), r["AniName"].GetString()});
    }
    // The loop over the records can only test those that exist, so a deleted one would pass
    // unnoticed. These IDs are therefore required by number.
    for (int id : {148, 149, 151})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << "no animation record " << id;
    for (const Want& w : wants) {
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(w.file)) << w.file;
        RefPtr<Armature> a(Armature::create(w.armature));
        ASSERT_TRUE(a) << w.armature;
        // Checked before play() so that an unknown movement is reported together with its
        // armature.
        ASSERT_TRUE(a->getAnimation()->getMovementData(w.movement)) << w.armature << " " << w.movement;
        a->getAnimation()->play(w.movement);
        // Thirty steps of 1/60 s make half a second of play. The movement must still be the
        // current one afterwards, and something must be on display, or the box would have no
        // width.
        for (int i = 0; i < 30; ++i) a->update(1.f / 60.f);
        EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), w.movement);
        EXPECT_GT(a->getBoundingBoxOfDisplays().size.width, 0) << w.armature << " shows nothing";
    }
    EXPECT_EQ(errorText(), "");
}

// --- previews ------------------------------------------------------------------------------------

// The screens put together from their pieces roughly where the layouts place them, rendered
// headless at 720x1080 pixels (640x960 design) so people can look at the art in place.
class FrontArtPreview : public FrontArt {
protected:
    // A skip inside the base SetUp returns only from that function, so it has to be asked about
    // here before a surface is opened. The skip below returns as well, which leaves the sheets
    // unloaded when there is no GL.
    void SetUp() override {
        FrontArt::SetUp();
        if (IsSkipped()) return;
        if (!view_.open(720, 1080, 640, 960, "frontart-preview"))
            GTEST_SKIP() << "no GL context: EGL surfaceless (Mesa) is not available here";
        loadGatherSheets();
    }
    // The surface closes last, after the base has cleaned up. GoogleTest calls TearDown after a
    // skipped SetUp too, so close() must also cope with a view that was not opened.
    void TearDown() override {
        FrontArt::TearDown();
        view_.close();
    }

    // Returns null after recording a failure when the frame is missing; fatal assertions cannot be
    // used in a function that returns a value. Callers that use the result test it first, so the
    // rest of the scene is still drawn. Positions are in the parent's space.
    Sprite* sprite(Node* parent, const std::string& frame, float x, float y, float scale = 1, int z = 0) {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        EXPECT_TRUE(s) << frame;
        if (!s) return nullptr;
        s->setPosition(x, y);
        s->setScale(scale);
        parent->addChild(s, z);
        return s;
    }
    // The file is registered before create(), which finds the armature by name alone. The default
    // z of 2 puts it above sprites at 0 and skeletons at 1.
    Armature* armature(Node* parent, const std::string& file, const std::string& name, const std::string& movement,
                       float x, float y, int z = 2) {
        EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
        Armature* a = Armature::create(name);
        EXPECT_TRUE(a) << name;
        if (!a) return nullptr;
        a->setPosition(x, y);
        parent->addChild(a, z);
        a->getAnimation()->play(movement);
        return a;
    }
    // Starts no animation: the caller chooses one, and must check for null first.
    Skeleton* skeleton(Node* parent, const std::string& name, float x, float y) {
        Skeleton* s = Skeleton::createWithFile("spine/" + name + ".json", "spine/" + name + ".atlas", 1.f);
        EXPECT_TRUE(s) << name;
        if (!s) return nullptr;
        s->setPosition(x, y);
        parent->addChild(s, 1);
        return s;
    }
    void shoot(Scene* scene, float seconds, const std::string& name) { view_.shoot(scene, seconds, name); }
    // The shown colour at a design point (y up).
    Color4B at(float x, float y) const {
        // Scales design units to pixels and flips y, as rows run from the top. On the 720x1080
        // surface (250, 190) becomes column 281 and row 866. Valid input is x from 0 to below 640
        // and y above 0 up to 960; y = 0 would give row 1080, one past the last.
        int px = int(x * view_.w_ / 640.f), py = int((960.f - y) * view_.h_ / 960.f);
        const uint8_t* p = &view_.px_[(size_t(py) * size_t(view_.w_) + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Compares each channel separately, limits included, and ignores alpha. For 0x7C, 0xD1, 0x3F
    // the default tolerance takes red 84 to 164, green 169 to 249 and blue 23 to 103.
    static bool near(Color4B c, int r, int g, int b, int tol = 40) {
        return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
    }

    arttest::PreviewSurface view_;
};

TEST_F(FrontArtPreview, ScreensRenderFromTheirPieces) {
    // loading
    Scene* loading = Scene::create();
    sprite(loading, "loading_bg.jpg", 320, 480);
    armature(loading, "Ani/LoadAnimation/LoadAnimation.ExportJson", "LoadAnimation", "Ani_loading", 320, 960 * 0.28f);
    shoot(loading, 0.5f, "loading");
    // A fatal failure inside a helper returns only from that helper, so it is checked after each
    // picture to stop the test. Pieces reported as missing by EXPECT do not stop it.
    ASSERT_FALSE(HasFatalFailure());

    // home
    Scene* home = Scene::create();
    sprite(home, "home_bg.png", 320, 480);
    Skeleton* logo = skeleton(home, "logo", 320, 790);
    // The entrance plays once and the loop is queued behind it on the same track; a second
    // setAnimation would replace the entrance instead.
    if (logo) { logo->setAnimation(0, "chuxina", false); logo->addAnimation(0, "xunhuan", true, 0); }
    Skeleton* cover = skeleton(home, "fengmian", 320, 330);
    if (cover) cover->setAnimation(0, "animation", true);
    Skeleton* start = skeleton(home, "start", 320, 190);
    if (start) { start->setAnimation(0, "chuxian", false); start->addAnimation(0, "xunhuan", true, 0); }
    sprite(home, "home_btn_parents.png", 76, 884);
    sprite(home, "common_icon_music_on.png", 564, 884);
    sprite(home, "common_icon_share.png", 76, 70 + 60);
    sprite(home, "common_icon_star.png", 564, 70 + 60);
    shoot(home, 1.5f, "home");
    ASSERT_FALSE(HasFatalFailure());
    // The sign stands at (320, 190), so this samples 70 units left of its origin.
    EXPECT_TRUE(near(at(250, 190), 0x7C, 0xD1, 0x3F)) << "the start sign's green board";

    // patient selection with the new-patient popup beside it
    Scene* select = Scene::create();
    sprite(select, "room_out_bg.jpg", 320, 480);
    sprite(select, "select_shadow.png", 320, 300);
    Sprite* left = sprite(select, "select_role_06.png", 112, 480, 0.7f);
    Sprite* right = sprite(select, "select_role_02.png", 528, 480, 0.7f);
    if (left) left->setColor(Color3B{128, 128, 128});
    if (right) {
        right->setColor(Color3B{128, 128, 128});
        // A child of the portrait, so it takes on the 0.7 scale and is centred by the portrait's
        // unscaled content size.
        sprite(right, "select_lock.png", right->getContentSize().width / 2, right->getContentSize().height / 2);
    }
    sprite(select, "select_role_01.png", 320, 500);
    sprite(select, "common_icon_left.png", 110, 170);
    sprite(select, "common_icon_right.png", 530, 170);
    sprite(select, "common_icon_back.png", 76, 884);
    ParticleSystem* hearts = ParticleSystem::create("Particles/select.plist");
    if (hearts) { hearts->setPosition(320, 500); select->addChild(hearts, 3); }
    shoot(select, 0.4f, "select");
    ASSERT_FALSE(HasFatalFailure());

    Scene* unlock = Scene::create();
    sprite(unlock, "room_out_bg.jpg", 320, 480);
    Sprite* locked = sprite(unlock, "select_role_04.png", 320, 500, 1, 1);
    if (locked) armature(locked, "Ani/UnlockRole/UnlockRole.ExportJson", "UnlockRole", "unlock", 150, 160);
    Sprite* card = sprite(unlock, "unlock_card.png", 320, 500, 1, 5);
    if (card) {
        Sprite* glow = sprite(card, "unlock_glow.png", 230, 300);
        sprite(card, "role_select_3_btn_1.png", 230, 300);
        if (glow) glow->setRotation(10);
        // Scaling and moving the card after filling it carries the glow and the picture along,
        // since they are placed in the card's own space. This position replaces the one given at
        // creation.
        card->setScale(0.55f);
        card->setPosition(470, 200);
    }
    shoot(unlock, 0.35f, "unlock");
    ASSERT_FALSE(HasFatalFailure());

    // mode wheel, stopped on the candy
    Scene* mode = Scene::create();
    sprite(mode, "select_bg.png", 320, 480);
    sprite(mode, "mode_pedestal.png", 170, 110);
    Sprite* frame = sprite(mode, "mode_frame.png", 170, 230);
    if (frame) sprite(frame, "mode_role_03.png", 110, 120);
    Sprite* wheel = sprite(mode, "mode_wheel.png", 320, 600);
    if (wheel) {
        const char* modes[] = {"mode_hanbao.png", "mode_haixian.png", "mode_tangguo.png",
                               "mode_bingshan.png", "mode_huoguo.png", "mode_zuqiu.png"};
        for (int i = 0; i < 6; ++i) {
            // Sine for x and cosine for y start at the top and go clockwise: mode 0 sits at (260,
            // 425), mode 1 at about (403, 342).
            float a = float(i) * 60.f * 3.14159265f / 180.f;
            sprite(wheel, modes[i], 260 + 165 * std::sin(a), 260 + 165 * std::cos(a));
        }
        // Mode 2 sits at 120 degrees, and 120 + 240 is a full turn, which brings it to the top.
        // Mode i needs 360 - 60 * i.
        wheel->setRotation(240);  // mode 2 under the pointer
    }
    sprite(mode, "mode_pointer.png", 320, 882, 1, 3);
    Sprite* spin = sprite(mode, "mode_btn_start.png", 320, 600, 1, 3);
    if (spin) armature(spin, "Ani/ModeDeco/ModeDeco.ExportJson", "StartDeco", "deco_start",
                       spin->getContentSize().width / 2, spin->getContentSize().height / 2, 1);
    Sprite* next = sprite(mode, "common_icon_play.png", 520, 150, 1, 3);
    if (next) armature(next, "Ani/ModeDeco/ModeDeco.ExportJson", "NextDeco", "deco_next",
                       next->getContentSize().width / 2, next->getContentSize().height / 2, 2);
    sprite(mode, "common_icon_back.png", 76, 884, 1, 3);
    shoot(mode, 0.5f, "mode");
    ASSERT_FALSE(HasFatalFailure());
    // Samples 50 units left of and 8 above the button's centre at (320, 600).
    EXPECT_TRUE(near(at(270, 608), 0x7C, 0xD1, 0x3F)) << "the spin button on the hub";

    // the loading overlay at the start of a game
    Scene* ad = Scene::create();
    sprite(ad, "ui_loading_bg.png", 320, 480);
    Sprite* plaque = sprite(ad, "ui_loading_img.png", 320, 560, 1, 1);
    // The negative y hangs the animation 45 units below the plaque's lower edge, while it still
    // moves with the plaque.
    if (plaque) armature(plaque, "Ani/LoadAnimation/LoadAnimation.ExportJson", "LoadAnimation", "Ani_loading1",
                         plaque->getContentSize().width / 2, -45);
    shoot(ad, 0.4f, "nativead");
    ASSERT_FALSE(HasFatalFailure());
    // One check covers all the scenes above, so an error line here may come from any of them.
    EXPECT_EQ(errorText(), "");
}

}  // namespace
