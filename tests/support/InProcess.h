// The in-process layer for the game's unit tests: on the fresh base, the asset root on a fixture
// tree (or the build's runtime tree), the private directory as the writable one, a recording audio
// backend, and the log lines and trace events of the test in memory.
#pragma once
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GUI/UIManager.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/Trace.h"
#include "eng/UserDefault.h"
#include "support/FreshGame.h"

namespace testsupport {

// The unit tests' small asset trees.
inline std::string fixtureRoot(const std::string& tree = "") {
    return testPath("support/fixtures/unit") + (tree.empty() ? "" : "/" + tree);
}

// A trace line parsed, so tests compare fields by value rather than by searching the text.
inline rapidjson::Document parsed(const std::string& line) {
    rapidjson::Document d;
    d.Parse(line.data(), line.size());
    return d;
}

class GameTest : public FreshGameTest {
protected:
    // Asset tree for this suite: a fixture folder (default) or the build's runtime assets.
    virtual std::string assetRoot() const { return fixtureRoot(); }

    void SetUp() override {
        FreshGameTest::SetUp();
        writable_ = data_;
        auto* files = eng::FileUtils::getInstance();
        files->setAssetRoot(assetRoot());
        files->setSearchPaths({""});
        files->setWritablePath(writable_.string() + "/");
        eng::UserDefault::destroyInstance();
        auto backend = std::make_unique<eng::NullAudioBackend>();
        audio_ = backend.get();
        eng::AudioEngine::getInstance()->setBackend(std::move(backend));
        eng::setLogSink([this](eng::LogPriority p, std::string_view tag, std::string_view msg) {
            if (p >= eng::LogPriority::Warn) logs_.push_back(std::string(tag) + ": " + std::string(msg));
        });
        eng::trace::setSink([this](std::string_view line) { events_.emplace_back(line); });
    }

    void TearDown() override {
        freshProcess();
        eng::trace::setSink(nullptr);
        eng::trace::setStateProvider(nullptr);
        eng::setLogSink(nullptr);
        eng::UserDefault::destroyInstance();
        eng::AudioEngine::destroyInstance();
        std::filesystem::remove_all(data_);
    }

    // Trace events whose "ev" is ev.
    std::vector<std::string> events(const std::string& ev) const {
        std::vector<std::string> out;
        for (const auto& e : events_) {
            rapidjson::Document d = parsed(e);
            if (d.IsObject() && d.HasMember("ev") && d["ev"].IsString() && ev == d["ev"].GetString()) out.push_back(e);
        }
        return out;
    }
    size_t logCount(const std::string& needle) const {
        size_t n = 0;
        for (const auto& l : logs_) n += l.find(needle) != std::string::npos;
        return n;
    }
    // Runs frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    std::filesystem::path writable_;
    eng::NullAudioBackend* audio_ = nullptr;
    std::vector<std::string> logs_;
    std::vector<std::string> events_;
};

}  // namespace testsupport
