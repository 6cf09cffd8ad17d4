// The tool layer: on the in-process layer, a small stage for the tool and target widgets: fixture
// records and armatures, a bare game screen in the registry (its tool widgets, its small tray), a tray
// panel for tool pictures and a mouth node for targets in the running scene, and touches fed through
// the engine's dispatcher.
#pragma once
#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/ItemList.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/Treatment/GameForm.h"
#include "GUI/Game/Treatment/ItemWidget.h"
#include "GUI/Game/Treatment/MonsterWidget.h"
#include "GUI/Game/Treatment/ToolKind.h"
#include "eng/Armature.h"
#include "eng/EventDispatcher.h"
#include "eng/ParticleSystem.h"
#include "eng/Scene.h"
#include "eng/SpriteFrame.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture2D.h"
#include "eng/ui/ImageView.h"
#include "support/InProcess.h"

namespace testsupport {

// One target record with every field; the defaults are a valid, visible stain on no tooth.
struct Rec {
    int page = 0, type = 15, id = 1;
    std::string picture = "stain.png";
    int doneNum = 3, yaId = -1, aniId = 0, originalAniId = -1, particle = 1;
    bool valid = true, visible = true;
    std::string trayPos = "";  // the piece's place on the small tray; empty: none given
};

class ToolTest : public GameTest {
protected:
    std::string assetRoot() const override { return testPath("support/fixtures/tools"); }

    void SetUp() override {
        GameTest::SetUp();
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene_);
        frames(1);
        player_ = EntityMgr::getInstance()->createPlayer();
        for (const char* name : {"tool.png", "ui_item_yatao.png", "ui_item_yatao_02.png"}) addFrame(name, 100, 100);
        for (const char* name : {"stain.png", "piece.png", "ani_item_yatao.png", "zhijia.png", "ani_item_yaogao.png",
                                 "ani_item_yaogao01.png", "ani_item_yaogao02.png", "chuangketie_01.png",
                                 "tuan_star.png"}) {
            addFrame(name, 80, 80);
        }
        addFrame("star.png", 20, 20);
        addFrame("tray.png", 200, 100);
        eng::NotificationCenter::getInstance()->setPostHook([this](const std::string& name) { posts_.push_back(name); });
        form_ = new GameForm();  // never built: only its tool widgets, hooks and tray are used
        tray_ = eng::ui::Widget::create();
        mouth_ = eng::Node::create();
        scene_->addChild(tray_, 1);
        scene_->addChild(mouth_, 0);
        logs_.clear();
    }

    void TearDown() override {
        // A touch left down is cancelled while the tools still exist.
        eng::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        form_->release();  // the tool widgets go with it
        eng::NotificationCenter::getInstance()->setPostHook(nullptr);
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        GameTest::TearDown();
    }

    // A frame of w by h design units.
    static void addFrame(const std::string& name, int w, int h) {
        const float s = eng::Director::getInstance()->getContentScaleFactor();
        auto* tex = new eng::Texture2D();
        auto* frame = eng::SpriteFrame::create(tex, eng::Rect(0, 0, w * s, h * s));
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        tex->release();
    }

    // Adds the records to the live target list and returns them in order.
    std::vector<Monster*> addRecords(const std::vector<Rec>& recs) {
        std::string json = "[";
        for (size_t i = 0; i < recs.size(); ++i) {
            const Rec& r = recs[i];
            char buf[512];
            std::snprintf(buf, sizeof buf,
                          R"({"SceneID":%d,"Type":%d,"ID":%d,"Picture":"%s","Pos":"{0,0}","Visible":%d,)"
                          R"("DoneNum":%d,"IsLoad":1,"Rotation":0,"AniID":%d,"YaID":%d,"OriginalAniID":%d,)"
                          R"("AppearMID":0,"Valid":%d,"Particle":%d})",
                          r.page, r.type, r.id, r.picture.c_str(), r.visible ? 1 : 0, r.doneNum, r.aniId, r.yaId,
                          r.originalAniId, r.valid ? 1 : 0, r.particle);
            std::string rec(buf);
            if (!r.trayPos.empty()) rec.insert(rec.size() - 1, R"(,"TrayPos":")" + r.trayPos + "\"");
            json += (i ? "," : "") + rec;
        }
        json += "]";
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        player_->monsterList->initMonsterList(&doc);
        std::vector<Monster*> out;
        for (const Rec& r : recs) out.push_back(player_->monsterList->getMonster(r.page, r.type, r.id));
        return out;
    }

    // A target widget of one record, on the mouth at pos.
    MonsterWidget* addTarget(const Rec& r, eng::Vec2 pos = {400, 400}) {
        Monster* m = addRecords({r}).front();
        MonsterWidget* w = MonsterWidget::create(m, form_);
        mouth_->addChild(w, 2);
        w->setPosition(pos);
        return w;
    }

    // The screen's tool widget of type, bound to a fresh picture (with a hidden star) on the tray.
    ItemWidget& addTool(EGameItemType type, eng::Vec2 pos = {100, 100}) {
        auto* picture = eng::ui::ImageView::create("tool.png", eng::ui::TextureResType::PLIST);
        auto* star = eng::ui::ImageView::create("star.png", eng::ui::TextureResType::PLIST);
        star->setName("Image_star");
        star->setPosition(80, 80);
        picture->addChild(star);
        picture->setPosition(pos);
        picture->setTag(type);
        picture->setTouchEnabled(true);
        tray_->addChild(picture);
        ItemWidget& tool = form_->tools()[type];
        tool.init(picture, type, form_, makeToolKind(player_->itemList->getItemByID(type)));
        // The screen's normal routing: touches on the picture drive the tool's touch phase.
        picture->addTouchEventListener([this, &tool](eng::Ref*, eng::ui::Widget::TouchEventType t) {
            using T = eng::ui::Widget::TouchEventType;
            const bool targetPhase = form_->getTargetState() == TARGET_TRIGGER;
            if (t == T::BEGAN) targetPhase ? tool.TargetBegin() : tool.TouchBegin();
            if (t == T::MOVED) targetPhase ? tool.TargetMove() : tool.TouchMove();
            if (t == T::ENDED || t == T::CANCELED) targetPhase ? tool.TargetEnd() : tool.TouchEnd();
        });
        return tool;
    }
    // The small tray of the hotpot mode at the world point pos.
    eng::ui::ImageView* addSmallTray(eng::Vec2 pos) {
        auto* t = eng::ui::ImageView::create("tray.png", eng::ui::TextureResType::PLIST);
        t->setAnchorPoint({0, 0});
        t->setPosition(pos);
        scene_->addChild(t, 0);
        form_->setPieceTray(t);
        return t;
    }

    // One frame with one touch event (design units).
    void touch(eng::EventTouch::EventCode code, eng::Vec2 p) {
        eng::Director::getInstance()->getEventDispatcher()->queueTouch(code, 0, p);
        frames(1);
    }
    void down(eng::Vec2 p) { touch(eng::EventTouch::EventCode::BEGAN, p); }
    void move(eng::Vec2 p) { touch(eng::EventTouch::EventCode::MOVED, p); }
    void up(eng::Vec2 p) { touch(eng::EventTouch::EventCode::ENDED, p); }
    // The hit loop the screen runs for its current tool, for n frames.
    void hold(ItemWidget& tool, int n) {
        for (int i = 0; i < n; ++i) {
            tool.checkHitMonster(1.0f / 60.0f);
            frames(1);
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    size_t notified(const std::string& name) const { return size_t(std::count(posts_.begin(), posts_.end(), name)); }
    size_t soundsPlayed(int id) const {
        size_t n = 0;
        for (const auto& e : events("sound")) n += e.find("\"id\":" + std::to_string(id) + ",") != std::string::npos;
        return n;
    }
    size_t assertLines(const std::string& source) const { return logCount(source + " function:"); }

    eng::Scene* scene_ = nullptr;
    Player* player_ = nullptr;
    GameForm* form_ = nullptr;
    eng::ui::Widget* tray_ = nullptr;
    eng::Node* mouth_ = nullptr;
    std::vector<std::string> posts_;  // every notification posted
};

}  // namespace testsupport
