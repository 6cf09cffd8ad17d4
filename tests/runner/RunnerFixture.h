// A harness over the stand-in application in a fresh data directory, and JSON helpers for trace lines.
#pragma once
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "headless/Harness.h"
#include "runner/TestApp.h"

namespace testutil {

inline std::string makeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "molaroo-runner-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string();
}

// Parse copies what it needs, so the document stays valid after `line` is gone. A syntax error is
// reported through HasParseError().
inline rapidjson::Document json(const std::string& line) {
    rapidjson::Document d;
    d.Parse(line.c_str());
    return d;
}

inline std::unique_ptr<eng::Application> makeTestApp() { return std::make_unique<runner::TestApp>(); }

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = makeTempDir();
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        // The harness goes first, while its data directory still exists. The removal after it uses
        // an error code, so a failed cleanup does not throw.
        harness_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Replaces an earlier harness. A data directory set by the test is kept; otherwise dir_ is
    // used.
    runner::Harness& boot(runner::Options o = {}) {
        if (o.dataDir.empty()) o.dataDir = dir_;
        harness_ = std::make_unique<runner::Harness>(o);
        std::string error;
        EXPECT_TRUE(harness_->boot(makeTestApp, error)) << error;
        return *harness_;
    }
    // The `msg` of every log event, in order.
    std::vector<std::string> logMessages() const {
        std::vector<std::string> out;
        for (const std::string& l : harness_->traceOf("log")) out.push_back(json(l)["msg"].GetString());
        return out;
    }

    std::string dir_;
    std::unique_ptr<runner::Harness> harness_;
};

}  // namespace testutil
