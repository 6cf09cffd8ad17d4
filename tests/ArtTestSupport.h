// What the art tests share: a fixture that points the engine at the built runtime tree, collects
// every error line and reads its JSON files, and a headless GL surface that renders a scene put
// together from the art and writes what it shows to a PNG for people to look at.
#pragma once
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/GLView.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/Platform.h"
#include "eng/Ref.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"

namespace arttest {

inline std::string assetRoot() {
    const char* r = std::getenv("MOLAROO_ASSETS");
    return r && *r ? r : "";
}

class ArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (assetRoot().empty()) GTEST_SKIP() << "MOLAROO_ASSETS is not set";
        eng::Director::getInstance()->reset();
        eng::FileUtils* fu = eng::FileUtils::getInstance();
        fu->setAssetRoot(assetRoot());
        fu->setSearchPaths({"UI", "config", "picture"});
        eng::setLogSink([this](eng::LogPriority p, std::string_view tag, std::string_view msg) {
            if (p >= eng::LogPriority::Error) errors_.push_back(std::string(tag) + ": " + std::string(msg));
        });
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::Director::getInstance()->reset();
        eng::AutoreleasePool::getInstance().clear();
    }

    // Parses a JSON file of the runtime tree.
    rapidjson::Document json(const std::string& file) {
        rapidjson::Document d;
        auto data = eng::FileUtils::getInstance()->getDataFromFile(file, 1 << 20);
        if (!data) {
            ADD_FAILURE() << file << " missing";
            return d;
        }
        d.Parse(reinterpret_cast<const char*>(data->data()), data->size());
        EXPECT_FALSE(d.HasParseError()) << file;
        return d;
    }

    // Loads every sheet the loading screen loads, as it does.
    void loadGatherSheets() {
        rapidjson::Document g = json("config/gather.json");
        ASSERT_TRUE(g.IsArray());
        for (const auto& e : g.GetArray()) {
            ASSERT_TRUE(e.IsObject() && e.HasMember("File") && e["File"].IsString());
            EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(e["File"].GetString()))
                << e["File"].GetString();
        }
        // Each screen's own sheets.
        rapidjson::Document screens = json("config/sheets.json");
        ASSERT_TRUE(screens.IsObject());
        for (const auto& screen : screens.GetObject()) {
            const std::string name = screen.name.GetString();
            if (name == "ahead" || name == "indexed") continue;  // screens, not sheets
            ASSERT_TRUE(screen.value.IsArray()) << screen.name.GetString();
            for (const auto& sheet : screen.value.GetArray())
                EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.GetString()))
                    << sheet.GetString();
        }
    }

    std::string errorText() const {
        std::string s;
        for (const auto& e : errors_) s += e + "\n";
        return s;
    }

    std::vector<std::string> errors_;
};

// A headless surface of w by h pixels showing a design area with content scale 2; shots go to
// `folder` under the working directory.
class PreviewSurface {
public:
    bool open(int w, int h, float designW, float designH, const std::string& folder) {
        surface_ = eng::platform::createHeadlessSurface(w, h);
        if (!surface_) return false;
        eng::Director* d = eng::Director::getInstance();
        d->setContentScaleFactor(2);
        d->setOpenGLView(surface_->view());
        d->setRenderer(surface_->renderer());
        surface_->view()->setDesignResolutionSize(designW, designH, eng::ResolutionPolicy::SHOW_ALL);
        out_ = std::filesystem::current_path() / folder;
        std::filesystem::create_directories(out_);
        return true;
    }
    void close() {
        if (eng::Director::getInstance()) eng::Director::getInstance()->setRenderer(nullptr);
        surface_.reset();
    }
    // Runs the scene for some seconds and writes what it shows to NAME.png.
    void shoot(eng::Scene* scene, float seconds, const std::string& name) {
        eng::Director* d = eng::Director::getInstance();
        if (!d->getRunningScene()) d->runWithScene(scene); else d->replaceScene(scene);
        for (int i = 0; i < int(seconds * 60); ++i) d->mainLoop(1.f / 60.f);
        ASSERT_TRUE(surface_->readPixels(px_, w_, h_));
        eng::Image im;
        ASSERT_TRUE(im.initWithRawData(px_.data(), w_, h_, false));
        EXPECT_TRUE(im.saveToPNG((out_ / (name + ".png")).string()));
    }

    std::vector<uint8_t> px_;
    int w_ = 0, h_ = 0;

private:
    std::unique_ptr<eng::platform::Surface> surface_;
    std::filesystem::path out_;
};

}  // namespace arttest
