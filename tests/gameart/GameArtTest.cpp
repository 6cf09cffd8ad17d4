// The game screen's content in the built runtime tree: every frame, layout widget, armature,
// movement and particle the game screen, its tools and its targets ask for loads without an error
// line; the records hold together (animation ids with records, one enamel target per tooth in
// tooth order, every target of the sandwich page within reach of a tool that treats it); tool
// pictures are touch targets of at least 88 units; and the lit screen put together from these
// pieces renders (a preview is written for people to look at).
#include <gtest/gtest.h>

#include "ArtTestSupport.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Entity/Ani.h"
#include "Entity/AniList.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Monster.h"
#include "eng/Armature.h"
#include "eng/ArmatureAnimation.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Bone.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/GLView.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/ParticleSystem.h"
#include "eng/Platform.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"
#include "eng/ui/Timeline.h"
#include "eng/ui/Widget.h"
#include "support/ModeTable.h"

namespace {

using namespace eng;

class GameArt : public arttest::ArtTest {
protected:
    void SetUp() override {
        ArtTest::SetUp();
        if (IsSkipped()) return;
        loadGatherSheets();
        rapidjson::Document items = json("config/Item.json"), anis = json("config/Ani.json"), m = json("config/Monster.json");
        items_ = std::make_unique<ItemList>(&items);
        anis_ = std::make_unique<AniList>(&anis);
        if (m.IsArray())
            for (const auto& e : m.GetArray()) monsters_.push_back(std::make_unique<Monster>(e));
    }
    void TearDown() override {
        ui::TimelineManager::getInstance()->releaseActions();
        ArtTest::TearDown();
    }

    // Creates the armature of an animation record and plays its movement for half a second.
    Armature* playRecord(int id) {
        Ani* a = anis_->getAniByID(id);
        EXPECT_TRUE(a) << "no animation record " << id;
        if (!a) return nullptr;
        EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(a->filePath)) << a->filePath;
        Armature* arm = Armature::create(a->fileName);
        EXPECT_TRUE(arm) << id << " " << a->fileName;
        if (!arm) return nullptr;
        EXPECT_TRUE(arm->getAnimation()->getMovementData(a->aniName)) << id << " " << a->aniName;
        arm->getAnimation()->play(a->aniName);
        for (int i = 0; i < 30; ++i) arm->update(1.f / 60.f);
        return arm;
    }
    std::vector<const Monster*> page(int scene) const {
        std::vector<const Monster*> r;
        for (const auto& m : monsters_)
            if (m->sceneId == scene) r.push_back(m.get());
        return r;
    }

    std::unique_ptr<ItemList> items_;
    std::unique_ptr<AniList> anis_;
    std::vector<std::unique_ptr<Monster>> monsters_;
};

// The sandwich screen's tools: the first page's two and the sandwich panel's three.
const int kSandwichTools[] = {18, 19, 11, 15, 27};

TEST_F(GameArt, LayoutsHoldEveryWidgetTheScreenLooksUp) {
    RefPtr<ui::Widget> game(ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_Game.json"));
    RefPtr<ui::Widget> ya(ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_Ya.json"));
    ASSERT_TRUE(game && ya);
    for (const char* name : {"Image_light_off", "Image_light_on", "Button_deng_on", "Image_tips", "Button_forward",
                             "Button_back", "Panel_neikuijing", "Image_neikuijing", "Panel_penqiang",
                             "Image_penqiang_yanse", "Image_yanse_set", "Image_penqiang_tuan", "Image_tuan_set",
                             "Button_yanse", "Button_tuan", "Panel_touch", "Panel_first_page", "Image_prop_bg",
                             "Image_penshuiqi", "Image_xishuiqi"})
        EXPECT_TRUE(ui::Helper::seekWidgetByName(game.get(), name)) << name;
    // each mode panel of the mode table holds its own tool pictures (the hotpot's its small tray too)
    std::map<std::string, std::vector<std::string>> panels;
    const RecordRules::ModeVerdict table = testsupport::shippedModeTable();
    ASSERT_FALSE(table.modes.empty());
    for (const RecordRules::ModeDef& mode : table.modes)
        for (const RecordRules::ModeTool& tool : mode.tools) panels[mode.panel].push_back(tool.picture);
    panels["Panel_mode_huoguo"].push_back("Image_tuopan");
    for (const auto& [panel, pictures] : panels) {
        ui::Widget* p = ui::Helper::seekWidgetByName(game.get(), panel);
        ASSERT_TRUE(p) << panel;
        for (const auto& pic : pictures) EXPECT_TRUE(ui::Helper::seekWidgetByName(p, pic)) << panel << "/" << pic;
    }
    // tool pictures are touch targets of at least 88 units and carry the hidden finished star
    std::vector<std::pair<std::string, std::string>> tools = {
        {"Panel_first_page", "Image_penshuiqi"}, {"Panel_first_page", "Image_xishuiqi"}, {"Panel_neikuijing", "Image_neikuijing"},
        {"Panel_penqiang", "Image_penqiang_yanse"}, {"Panel_penqiang", "Image_penqiang_tuan"}};
    for (const auto& [panel, pictures] : panels)
        for (const auto& pic : pictures)
            if (pic != "Image_tuopan") tools.push_back({panel, pic});
    for (const auto& [panel, name] : tools) {
        ui::Widget* w = ui::Helper::seekWidgetByName(ui::Helper::seekWidgetByName(game.get(), panel), name);
        ASSERT_TRUE(w) << name;
        EXPECT_GE(w->getContentSize().width, 88) << name;
        EXPECT_GE(w->getContentSize().height, 88) << name;
        ui::Widget* star = ui::Helper::seekWidgetByName(w, "Image_star");
        ASSERT_TRUE(star) << panel << "/" << name;
        EXPECT_FALSE(star->isVisible()) << name;
    }
    // the tray panels and hints lie above the mouth layout, which the screen adds to the root later
    for (const char* name : {"Panel_first_page", "Panel_neikuijing", "Panel_penqiang", "Image_tips"})
        EXPECT_GT(ui::Helper::seekWidgetByName(game.get(), name)->getLocalZOrder(), 0) << name;
    auto names = ui::TimelineManager::getInstance()->getTimelineNames("UI_Game.json");
    for (const char* t : {"action_deng_on", "action_prop_first_second", "action_prop_second_third"})
        EXPECT_NE(std::find(names.begin(), names.end(), t), names.end()) << t;
    // sixteen teeth on the mouth picture
    ui::Widget* mouth = ui::Helper::seekWidgetByName(ya.get(), "Image_kouqiang");
    ASSERT_TRUE(mouth);
    for (int n = 1; n <= 16; ++n) {
        ui::Widget* tooth = ui::Helper::seekWidgetByName(mouth, "Image_ya" + std::to_string(n));
        ASSERT_TRUE(tooth) << n;
        EXPECT_EQ(tooth->getParent(), mouth) << n;
        const Vec2 p = tooth->getPosition();
        EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < mouth->getContentSize().width && p.y < mouth->getContentSize().height) << n;
    }
    EXPECT_EQ(errorText(), "");
}

TEST_F(GameArt, SheetsHoldEveryFrameTheRecordsAndTheScreenName) {
    auto* cache = SpriteFrameCache::getInstance();
    std::vector<std::string> frames = {"room_out_bg.jpg", "tips_finger.png", "common_icon_forward.png",
                                       // pictures the tools and targets switch to while they work
                                       "ui_item_yatao.png", "ui_item_yatao_02.png", "ani_item_yatao.png", "ani_item_yaogao.png",
                                       "ani_item_yaogao01.png", "ani_item_yaogao02.png", "zhijia.png", "chuangketie_01.png"};
    for (int r = 1; r <= 6; ++r) frames.push_back("zui_0" + std::to_string(r) + ".png");
    for (int t = 0; t <= 28; ++t)
        if (Item* i = items_->getItemByID(t); i && !i->tips.empty()) frames.push_back(i->tips);
    for (const auto& m : monsters_)
        if (m->picture != "null") frames.push_back(m->picture);
    rapidjson::Document tuan = json("config/Tuan.json");
    ASSERT_TRUE(tuan.IsArray() && !tuan.Empty());
    for (const auto& e : tuan.GetArray()) frames.push_back(e["Img"].GetString());
    for (const std::string& f : frames) EXPECT_TRUE(cache->hasSpriteFrame(f)) << f;
    // the colour gun's paint is a picture file of its own
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist("picture/ui_item_penqiang_yanse_02.png"));
    rapidjson::Document yanse = json("config/Yanse.json");
    ASSERT_TRUE(yanse.IsArray() && !yanse.Empty());
    EXPECT_EQ(errorText(), "");
}

TEST_F(GameArt, EveryToolHasItsRecordAndItsAnimationsPlay) {
    ASSERT_EQ(items_->size(), 29u);
    for (int t = 0; t <= 28; ++t) {
        Item* it = items_->getItemByID(t);
        ASSERT_TRUE(it) << "tool " << t;
        EXPECT_EQ(it->soundIds.size(), 4u) << "tool " << t;
        for (int s : it->soundIds) EXPECT_TRUE(s == -1 || (s >= 0 && s < 48)) << "tool " << t << " sound " << s;
        if (!it->aniIds.empty()) {
            EXPECT_EQ(it->aniIds.size(), 4u) << "tool " << t;
            for (int id : it->aniIds) {
                if (id == 0) continue;
                Armature* a = playRecord(id);
                ASSERT_TRUE(a) << "tool " << t;
                // the tool in use stays where its picture is: its effects reach a little beyond it
                const Rect box = a->getBoundingBoxOfDisplays();
                EXPECT_TRUE(box.size.width > 0 && box.getMinX() > -240 && box.getMaxX() < 240 && box.getMinY() > -240 &&
                            box.getMaxY() < 240)
                    << "tool " << t << " animation " << id << " spans " << box.getMinX() << ".." << box.getMaxX() << " x "
                    << box.getMinY() << ".." << box.getMaxY();
            }
        }
    }
    for (int t : kSandwichTools) {
        Item* it = items_->getItemByID(t);
        EXPECT_FALSE(it->tips.empty()) << t;
        EXPECT_FALSE(it->aniIds.empty()) << t;
        EXPECT_GT(it->trigger.size.width, 0) << t;
        EXPECT_GT(it->moveRange.size.width, 0) << t;
    }
    // the spray guns' armatures have the bones the screen dresses with colour and pattern
    Armature* yanse = playRecord(items_->getItemByID(20)->getAniID(ITEM_ANI_TOUCH));
    Armature* tuan = playRecord(items_->getItemByID(21)->getAniID(ITEM_ANI_TOUCH));
    ASSERT_TRUE(yanse && tuan);
    EXPECT_TRUE(yanse->getBone("Layer_penqiang_yanse2"));
    EXPECT_TRUE(tuan->getBone("Layer_penqiang_tuan2"));
    // the shake animation and the forward button's decoration
    for (int id : {57, 149, 152, 153}) {
        Armature* a = playRecord(id);
        ASSERT_TRUE(a) << id;
        EXPECT_GT(a->getBoundingBoxOfDisplays().size.width, 0) << id << " shows nothing";
    }
    EXPECT_EQ(errorText(), "");
}

TEST_F(GameArt, TargetAnimationsExistInBothDirectionsAndEnd) {
    for (const auto& m : monsters_) {
        if (m->originalAniId != -1 && m->originalAniId != 0) {
            Armature* idle = playRecord(m->originalAniId);
            ASSERT_TRUE(idle) << m->id;
            // an idle animation loops: an end would count as the target's completion
            EXPECT_TRUE(idle->getAnimation()->getMovementData(anis_->getAniByID(m->originalAniId)->aniName)->loop) << m->id;
        }
        if (m->aniId == 0) continue;
        // the water sprayer plays a target's animation forward, the suction the one after it, on the
        // same armature; both end, which completes the target
        for (int id : {m->aniId, m->aniId + 1}) {
            Armature* a = playRecord(id);
            ASSERT_TRUE(a) << m->id << " " << id;
            EXPECT_EQ(anis_->getAniByID(id)->fileName, anis_->getAniByID(m->aniId)->fileName) << id;
            EXPECT_FALSE(a->getAnimation()->getMovementData(anis_->getAniByID(id)->aniName)->loop) << id;
        }
    }
    EXPECT_EQ(errorText(), "");
}

TEST_F(GameArt, ToothLayerHasOneEnamelTargetPerToothInToothOrder) {
    std::vector<const Monster*> layer = page(7);
    // the screen collects page 7 by ascending tool type, then file order
    std::stable_sort(layer.begin(), layer.end(), [](const Monster* a, const Monster* b) { return a->type < b->type; });
    std::vector<int> teeth;
    for (const Monster* m : layer) {
        EXPECT_TRUE(m->yaId == -1 || (m->yaId >= 1 && m->yaId <= 16)) << m->id;
        if (m->yaId != -1) teeth.push_back(m->yaId);
    }
    std::vector<int> want(16);
    for (int n = 0; n < 16; ++n) want[size_t(n)] = n + 1;
    EXPECT_EQ(teeth, want);
    std::set<int> ids;
    for (const auto& m : monsters_) {
        EXPECT_TRUE(ids.insert(m->id).second) << "repeated target id " << m->id;
        EXPECT_TRUE(m->sceneId >= 0 && m->sceneId <= 8) << m->id;
        EXPECT_TRUE(m->yaId == -1 || (m->yaId >= 1 && m->yaId <= 16)) << m->id;
    }
}

// Whether a tool whose picture centre may go anywhere in its move range can bring its trigger zone
// over a rectangle (everything in world design units; the tray panel sits at the origin).
bool reachable(const Item& it, Size picture, const Rect& target) {
    const Rect& r = it.moveRange;
    // the trigger zone's area swept by every allowed picture position
    Rect swept(r.getMinX() - picture.width / 2 + it.trigger.origin.x, r.getMinY() - picture.height / 2 + it.trigger.origin.y,
               r.size.width + it.trigger.size.width, r.size.height + it.trigger.size.height);
    return swept.intersectsRect(target);
}

TEST_F(GameArt, EverySandwichTargetIsInReachOfItsTool) {
    RefPtr<ui::Widget> ya(ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_Ya.json"));
    RefPtr<ui::Widget> game(ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_Game.json"));
    ASSERT_TRUE(ya && game);
    ui::Widget* mouth = ui::Helper::seekWidgetByName(ya.get(), "Image_kouqiang");
    const Size ms = mouth->getContentSize();
    const std::map<int, std::string> pictures = {{18, "Image_penshuiqi"}, {19, "Image_xishuiqi"}, {11, "Image_penwu"},
                                                 {15, "Image_yashua"}, {27, "Image_xishua"}};
    std::vector<const Monster*> sandwich = page(0);
    std::set<int> withWork;
    for (const Monster* m : sandwich) {
        ASSERT_TRUE(pictures.count(m->type)) << "target " << m->id << " waits for tool " << m->type << ", which the sandwich screen lacks";
        withWork.insert(m->type);
        EXPECT_TRUE(m->valid && m->visible && m->doneNum >= 1) << m->id;
        SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(m->picture);
        ASSERT_TRUE(f) << m->picture;
        Vec2 local = m->yaId == -1 ? Vec2(ms.width / 2 + m->pos.x, ms.height / 2 + m->pos.y)
                                    : ui::Helper::seekWidgetByName(mouth, "Image_ya" + std::to_string(m->yaId))->getPosition();
        const Item* it = items_->getItemByID(m->type);
        const Size pic = ui::Helper::seekWidgetByName(game.get(), pictures.at(m->type))->getContentSize();
        // the mouth's centre at the window's centre less 54, for a phone, a tall phone and a tablet
        for (Size design : {Size(640, 960), Size(640, 1138), Size(640, 1387), Size(720, 960)}) {
            Vec2 centre(design.width / 2, design.height / 2 - 54);
            // a tool meets a target on the rectangle from the target's place up and to the right
            Rect hit(centre.x - ms.width / 2 + local.x, centre.y - ms.height / 2 + local.y, f->getOriginalSize().width,
                     f->getOriginalSize().height);
            EXPECT_TRUE(reachable(*it, pic, hit)) << "target " << m->id << " at " << design.width << "x" << design.height;
        }
    }
    for (int t : kSandwichTools) EXPECT_TRUE(withWork.count(t)) << "tool " << t << " has nothing to do";
}

TEST_F(GameArt, ParticlesLoadWithTheirPicturesAndEmit) {
    for (const char* p : {"Particles/effect_yindao.plist", "Particles/effect_yayi_paomo1.plist", "Particles/dange.plist",
                          "Particles/smoke.plist", "Particles/yizu2.plist"}) {
        RefPtr<ParticleSystem> ps(ParticleSystem::create(p));
        ASSERT_TRUE(ps) << p;
        for (int i = 0; i < 6; ++i) ps->update(1.f / 60.f);
        EXPECT_GT(ps->getParticleCount(), 0u) << p;
    }
    EXPECT_EQ(errorText(), "");
}

// --- preview ---------------------------------------------------------------------------------------

// The lit game screen of the sandwich treatment put together from its layouts and records the way
// the screen places them, with the toothbrush at work on a stain, rendered headless at 720x1280.
class GameArtPreview : public GameArt {
protected:
    void SetUp() override {
        GameArt::SetUp();
        if (IsSkipped()) return;
        if (!view_.open(720, 1280, 640, 1138, "gameart-preview"))
            GTEST_SKIP() << "no GL context: EGL surfaceless (Mesa) is not available here";
    }
    void TearDown() override {
        GameArt::TearDown();
        view_.close();
    }
    void shoot(Scene* scene, float seconds, const std::string& name) { view_.shoot(scene, seconds, name); }
    Armature* armature(Node* parent, int id, float x, float y, int z) {
        Ani* a = anis_->getAniByID(id);
        if (!a) { ADD_FAILURE() << id; return nullptr; }
        ArmatureDataManager::getInstance()->addArmatureFileInfo(a->filePath);
        Armature* arm = Armature::create(a->fileName);
        if (!arm) { ADD_FAILURE() << id; return nullptr; }
        arm->setPosition(x, y);
        parent->addChild(arm, z);
        arm->getAnimation()->play(a->aniName);
        return arm;
    }

    arttest::PreviewSurface view_;
};

TEST_F(GameArtPreview, LitSandwichScreenRenders) {
    const float W = 640, H = 1138, sw = 1, sh = H / 960;
    Scene* scene = Scene::create();
    ui::Widget* root = ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_Game.json");
    ASSERT_TRUE(root);
    scene->addChild(root, 1);
    Sprite* bg = Sprite::createWithSpriteFrameName("room_out_bg.jpg");
    ASSERT_TRUE(bg);
    bg->setPosition(W / 2, H / 2);
    bg->setScale(sw, sh);
    root->addChild(bg, -2);
    for (const char* n : {"Image_light_off", "Image_light_on", "Button_deng_on", "Image_tips", "Button_forward",
                          "Panel_neikuijing", "Panel_penqiang", "Panel_first_page"}) {
        ui::Widget* w = ui::Helper::seekWidgetByName(root, n);
        w->setPosition(w->getPosition().x * sw, w->getPosition().y * sh);
    }
    ui::Helper::seekWidgetByName(root, "Image_light_off")->setVisible(false);
    ui::Helper::seekWidgetByName(root, "Image_light_on")->setVisible(true);
    ui::Helper::seekWidgetByName(root, "Panel_mode_sanmingzhi")->setVisible(true);
    ui::Widget* tips = ui::Helper::seekWidgetByName(root, "Image_tips");
    tips->setVisible(true);
    ui::Widget* ya = ui::LayoutReader::getInstance()->widgetFromJsonFile("UI_Ya.json");
    ASSERT_TRUE(ya);
    root->addChild(ya);
    ui::Widget* mouth = ui::Helper::seekWidgetByName(ya, "Image_kouqiang");
    mouth->setPosition(W / 2, H / 2 - 54);
    const Size ms = mouth->getContentSize();
    for (const auto& m : monsters_) {
        if (m->sceneId != 0 && m->sceneId != 7) continue;
        Node* holder = Node::create();
        Vec2 p = m->yaId == -1 ? Vec2(ms.width / 2 + m->pos.x, ms.height / 2 + m->pos.y)
                               : ui::Helper::seekWidgetByName(mouth, "Image_ya" + std::to_string(m->yaId))->getPosition();
        holder->setPosition(p);
        mouth->addChild(holder, m->yaId == -1 ? 2 : 0);
        Sprite* s = Sprite::createWithSpriteFrameName(m->picture);
        ASSERT_TRUE(s) << m->picture;
        s->setRotation(float(m->rotation));
        holder->addChild(s);
        if (m->originalAniId > 0) armature(holder, m->originalAniId, 0, 0, 1);
        if (m->particle && m->type == 15) {
            ParticleSystem* guide = ParticleSystem::create("Particles/effect_yindao.plist");
            if (guide) holder->addChild(guide, 10);
        }
    }
    // the toothbrush held over the stain on tooth 5
    ui::Widget* brush = ui::Helper::seekWidgetByName(root, "Image_yashua");
    brush->setOpacity(0);
    ui::Widget* tooth5 = ui::Helper::seekWidgetByName(mouth, "Image_ya5");
    Vec2 onTooth = mouth->convertToWorldSpace(tooth5->getPosition());
    Item* it = items_->getItemByID(15);
    Vec2 head(it->trigger.getMidX() - brush->getContentSize().width / 2, it->trigger.getMidY() - brush->getContentSize().height / 2);
    armature(brush->getParent(), it->getAniID(ITEM_ANI_HIT), onTooth.x - head.x, onTooth.y - head.y, 12);
    ParticleSystem* foam = ParticleSystem::create("Particles/effect_yayi_paomo1.plist");
    if (foam) { foam->setPosition(tooth5->getPosition()); mouth->addChild(foam, 3); }
    shoot(scene, 0.4f, "game_sandwich");
    ASSERT_FALSE(HasFatalFailure());
    const RenderStats& st = Director::getInstance()->getRenderer()->getStats();
    std::printf("game screen preview: %u draw calls, %u quads\n", st.drawCalls, st.quads);
    EXPECT_LE(st.drawCalls, 40u);

    // the shake-the-device animation over the screen
    armature(scene, 57, W / 2, H / 2, 10);
    shoot(scene, 0.3f, "game_shake");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(errorText(), "");
}

}  // namespace
