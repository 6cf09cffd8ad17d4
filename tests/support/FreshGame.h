// The base of every game fixture: each test starts and ends as a new process would (the game's
// singletons and the engine's shared caches gone) and owns a private data directory named after it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/GameReset.h"
#include "support/Paths.h"

namespace testsupport {

class FreshGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = std::filesystem::temp_directory_path() /
                ("molaroo_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        clearData();
        freshProcess();
    }
    void TearDown() override {
        freshProcess();
        std::filesystem::remove_all(data_);
    }
    // Empties the data directory (a first launch on this device).
    void clearData() {
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
    }

    std::filesystem::path data_;
};

}  // namespace testsupport
