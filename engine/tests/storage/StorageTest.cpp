// Saved settings and file access on temporary directories.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "eng/FileUtils.h"
#include "eng/Log.h"
#include "eng/UserDefault.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void writeFile(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

class TempDir {
public:
    TempDir() {
        // mkdtemp fills in the X characters in place, hence the mutable string, and returns that
        // same buffer, which is copied into path_ before the string goes out of scope.
        std::string tmpl = (fs::temp_directory_path() / "molaroo-storage-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    std::string str(const std::string& rel = "") const { return (path_ / rel).string(); }

private:
    fs::path path_;
};

// Counts log lines of Error priority and above and keeps the text of the last one. The sink is one
// per process and holds a pointer to this object, so use one LogCount at a time and let it end
// with its scope: the destructor clears the sink and does not put an earlier one back.
class LogCount {
public:
    LogCount() {
        setLogSink([this](LogPriority p, std::string_view, std::string_view m) {
            if (p >= LogPriority::Error) {
                ++errors;
                last = std::string(m);
            }
        });
    }
    ~LogCount() { setLogSink({}); }
    int errors = 0;
    std::string last;
};

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old instance goes before the path changes, so the first getInstance() of a test
        // starts from this test's directory. TearDown drops the instance while dir_ still exists,
        // then clears the hook and the path, which outlive a test.
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir_.str("data"));
        file_ = dir_.str("data/UserDefault.json");
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        UserDefault::setWriteHook({});
        FileUtils::getInstance()->setWritablePath("");
    }
    // A fresh instance that reads the file, as after a restart.
    UserDefault* restart() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    TempDir dir_;
    std::string file_;
};

TEST_F(UserDefaultTest, ValuesSurviveARestartWithTheirTypes) {
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getFilePath(), file_);
    // Fresh installation: the caller's defaults.
    EXPECT_TRUE(ud->getBoolForKey("IS_SOUND_ON", true));
    EXPECT_EQ(ud->getIntegerForKey("CURR_ROLE", 0), 0);
    ud->setBoolForKey("IS_SOUND_ON", false);
    ud->setIntegerForKey("CURR_ROLE", -123456);
    ud->setFloatForKey("VOLUME", 0.1f);
    ud->setFloatForKey("WHOLE", 2.f);
    ud->setFloatForKey("BAD", std::nanf(""));
    EXPECT_EQ(ud->getIntegerForKey("CURR_ROLE"), -123456);  // same run
    ASSERT_TRUE(ud->flush());

    ud = restart();
    EXPECT_FALSE(ud->getBoolForKey("IS_SOUND_ON", true));
    EXPECT_EQ(ud->getIntegerForKey("CURR_ROLE", 0), -123456);
    // Equality is exact: the stored text must carry enough digits for 0.1f to read back as the
    // same float.
    EXPECT_EQ(ud->getFloatForKey("VOLUME"), 0.1f);
    EXPECT_EQ(ud->getFloatForKey("WHOLE"), 2.f);
    EXPECT_EQ(ud->getIntegerForKey("WHOLE"), 2);       // read as another type: converted
    EXPECT_EQ(ud->getFloatForKey("BAD", 7.f), 7.f);    // not a number: not stored, the default
    EXPECT_TRUE(ud->getBoolForKey("CURR_ROLE"));
    EXPECT_EQ(ud->getIntegerForKey("MISSING", 42), 42);
    EXPECT_FALSE(fs::exists(file_ + ".tmp"));
}

// A relative writable directory is fixed against the working directory when it is set, so a good
// settings file is found again (and never mistaken for a damaged one) after the process moves.
TEST_F(UserDefaultTest, RelativeWritableDirectoryKeepsGoodSettings) {
    // The working directory belongs to the whole process, so it is put back before the first
    // check. The instance is created after the move and must still find rel under the temporary
    // directory.
    fs::path before = fs::current_path();
    fs::current_path(dir_.path());
    FileUtils::getInstance()->setWritablePath("rel");
    fs::current_path(before);
    UserDefault* ud = restart();
    EXPECT_EQ(ud->getFilePath(), dir_.str("rel/UserDefault.json"));
    ud->setIntegerForKey("CURR_ROLE", 3);
    ASSERT_TRUE(ud->flush());
    LogCount log;
    ud = restart();
    EXPECT_EQ(ud->getIntegerForKey("CURR_ROLE", 0), 3);
    EXPECT_EQ(log.errors, 0);
    EXPECT_FALSE(fs::exists(dir_.str("rel/UserDefault.json.broken")));
}

TEST_F(UserDefaultTest, DamagedFilesAreMovedAsideAndDefaultsUsed) {
    // "[1, 2]" and "null" are valid JSON but no object. The text with control bytes gives its
    // length, as it starts with a NUL that would end a C string. The 200000 brackets try a parser
    // that recurses per level, and the last text is valid JSON of 2 MiB and 2 bytes, refused for
    // its size alone.
    const std::string cases[] = {
        "",
        "{",
        "[1, 2]",
        "null",
        "{\"IS_SOUND_ON\": tru}",
        "{\"a\": 1} trailing",
        std::string("\x00\x01\x02\xff{}", 6),
        "{\"k\": \"\xff\xfe\"}",
        std::string(200000, '[') ,
        std::string(2 << 20, ' ') + "{}",  // larger than any settings file
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        // Without this the next damaged file would get a numbered name such as .broken.1, and the
        // comparison below would read the one from the case before.
        fs::remove(file_ + ".broken");
        writeFile(file_, text);
        LogCount log;
        UserDefault* ud = restart();
        EXPECT_EQ(log.errors, 1) << log.last;
        EXPECT_TRUE(ud->getBoolForKey("IS_SOUND_ON", true));
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(readFile(file_ + ".broken"), text);  // kept as it was
        ud->setIntegerForKey("SEL_ROLE", 3);
        ASSERT_TRUE(ud->flush());
        EXPECT_EQ(restart()->getIntegerForKey("SEL_ROLE"), 3);
        EXPECT_EQ(readFile(file_ + ".broken"), text);
    }
}

TEST_F(UserDefaultTest, ValuesOfOtherTypesAreSkippedNotFatal) {
    // big is above the int limit 2147483647 but fits a float; huge is beyond the float limit of
    // about 3.4e38, so the caller's default comes back. A string read as an integer gives the
    // default too, and none of these values makes the file count as damaged.
    writeFile(file_, R"({"IS_NEW": false, "name": "x", "list": [1], "huge": 1e300, "big": 3000000000, "f": 1.5})");
    LogCount log;
    UserDefault* ud = restart();
    EXPECT_EQ(log.errors, 0);
    EXPECT_FALSE(ud->getBoolForKey("IS_NEW", true));
    EXPECT_EQ(ud->getFloatForKey("f"), 1.5f);
    EXPECT_EQ(ud->getFloatForKey("big"), 3e9f);
    EXPECT_EQ(ud->getIntegerForKey("name", 5), 5);
    EXPECT_EQ(ud->getFloatForKey("huge", -1.f), -1.f);
    EXPECT_TRUE(fs::exists(file_));
}

// A key that is not UTF-8 (an escaped lone surrogate reads into such bytes) cannot be written so that
// it reads back: it is dropped, and every other value survives the next launches.
TEST_F(UserDefaultTest, KeysThatCannotBeStoredAreDroppedAndTheRestKept) {
    // The bad key comes first in one file and last in the others, beside a value that must
    // survive. The third text is not a raw string, so its backslashes are doubled.
    const std::string files[] = {
        R"({"a\udc00":true,"IS_SOUND_ON":false})",
        R"({"IS_SOUND_ON":false,"x\udc00y":1})",
        "{\"IS_SOUND_ON\":false,\"\\udfff\\udfff\":2.5}",
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        writeFile(file_, text);
        LogCount log;
        UserDefault* ud = restart();
        EXPECT_FALSE(ud->getBoolForKey("IS_SOUND_ON", true));
        // A changed value gives flush something to write, so the file is rewritten after the bad
        // key was read, and the second restart shows whether the result still loads.
        ud->setIntegerForKey("CURR_ROLE", 4);
        ASSERT_TRUE(ud->flush());
        ud = restart();
        EXPECT_FALSE(ud->getBoolForKey("IS_SOUND_ON", true));
        EXPECT_EQ(ud->getIntegerForKey("CURR_ROLE"), 4);
        EXPECT_EQ(log.errors, 0) << log.last;
        EXPECT_FALSE(fs::exists(file_ + ".broken"));
    }
    // Set by the program: the bad key is refused with a line, the file stays readable.
    UserDefault* ud = restart();
    ud->setBoolForKey("bad\xff\xfekey", true);
    ud->setBoolForKey("\xed\xb0\x80", true);
    ud->setBoolForKey("IS_SOUND_ON", true);
    ASSERT_TRUE(ud->flush());
    // Created after the bad keys were refused, so those lines are not counted; it is the reading
    // of the file that has to be silent.
    LogCount log;
    ud = restart();
    EXPECT_TRUE(ud->getBoolForKey("IS_SOUND_ON", false));
    EXPECT_FALSE(ud->getBoolForKey("bad\xff\xfekey", false));
    EXPECT_EQ(log.errors, 0) << log.last;
}

TEST_F(UserDefaultTest, EachDamagedFileIsKeptUnderItsOwnName) {
    const std::string texts[] = {"{first", "{second", "{third"};
    for (const std::string& text : texts) {
        writeFile(file_, text);
        // The damage is found and the file moved when the new instance is created, so no getter
        // call is needed. Each pass leaves the original name free for the next text.
        restart();
    }
    EXPECT_EQ(readFile(file_ + ".broken"), "{first");
    EXPECT_EQ(readFile(file_ + ".broken.1"), "{second");
    EXPECT_EQ(readFile(file_ + ".broken.2"), "{third");
}

TEST_F(UserDefaultTest, WriteHookSeesEverySetAsJson) {
    std::vector<std::string> seen;
    // The hook runs on each set call, with no flush. Values come as JSON text, and a whole float
    // keeps its fraction: 3.f gives 3.0, where the integer 2 gives 2.
    UserDefault::setWriteHook([&](const std::string& k, const std::string& v) { seen.push_back(k + "=" + v); });
    UserDefault* ud = UserDefault::getInstance();
    ud->setBoolForKey("IS_BOY_LOCK", false);
    ud->setIntegerForKey("CURR_ROLE", 2);
    ud->setFloatForKey("V", 0.5f);
    ud->setFloatForKey("W", 3.f);
    EXPECT_EQ(seen, (std::vector<std::string>{"IS_BOY_LOCK=false", "CURR_ROLE=2", "V=0.5", "W=3.0"}));
}

TEST_F(UserDefaultTest, FlushIntoAMissingDirectoryFailsWithAnErrorLine) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setFilePath(dir_.str("no/such/dir/s.json"));
    ud->setIntegerForKey("A", 1);
    LogCount log;
    EXPECT_FALSE(ud->flush());
    EXPECT_GE(log.errors, 1);
}

// While another process holds the settings folder, this copy reads the values but writes none (one
// warning says so); once the folder is free, the next instance holds it and saves again.
TEST_F(UserDefaultTest, ASecondCopyOnTheFolderSavesNothing) {
    writeFile(file_, R"({"CURR_ROLE": 3})");
    auto lockedByOther = [&] {
        // A separate open of the folder is what another process's lock looks like.
        int fd = ::open(dir_.str("data").c_str(), O_RDONLY | O_DIRECTORY);
        return fd;
    };
    std::vector<std::string> warnings;
    setLogSink([&](LogPriority p, std::string_view, std::string_view m) {
        if (p >= LogPriority::Warn) warnings.emplace_back(m);
    });
    const int other = lockedByOther();
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    UserDefault* ud = restart();
    EXPECT_FALSE(ud->lockFolder());
    EXPECT_EQ(ud->getIntegerForKey("CURR_ROLE", 0), 3);
    ud->setIntegerForKey("CURR_ROLE", 1);
    EXPECT_FALSE(ud->flush());
    EXPECT_FALSE(ud->flush());
    EXPECT_EQ(readFile(file_), R"({"CURR_ROLE": 3})");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("another copy is running on " + dir_.str("data")), std::string::npos) << warnings[0];
    ::close(other);

    ud = restart();
    EXPECT_TRUE(ud->lockFolder());
    const int probe = lockedByOther();
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "the running copy holds the folder";
    ud->setIntegerForKey("CURR_ROLE", 4);
    EXPECT_TRUE(ud->flush());
    UserDefault::destroyInstance();
    EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0) << "let go with the instance";
    ::close(probe);
    EXPECT_EQ(restart()->getIntegerForKey("CURR_ROLE", 0), 4);
    EXPECT_EQ(warnings.size(), 1u);
    setLogSink({});
}

// A child flushes two alternating sets of values as fast as it can and is killed at a random moment;
// the file must always parse and hold one whole set, never a mix or nothing.
TEST_F(UserDefaultTest, KilledWhileFlushingLeavesTheOldOrTheNewValues) {
    const char* keys[] = {"IS_SOUND_ON", "CURR_ROLE", "SEL_ROLE", "VOLUME"};
    // All four values differ between the sets, so a file with parts of both matches neither. The
    // -1 defaults in whichSet belong to neither set, so a lost number gives 0 as well.
    auto writeSet = [&](UserDefault* ud, int set) {
        ud->setBoolForKey(keys[0], set == 1);
        ud->setIntegerForKey(keys[1], set == 1 ? 1 : 222222);
        ud->setIntegerForKey(keys[2], set == 1 ? 5 : -7);
        ud->setFloatForKey(keys[3], set == 1 ? 0.25f : 0.75f);
    };
    auto whichSet = [&](UserDefault* ud) {
        bool b = ud->getBoolForKey(keys[0], false);
        int i = ud->getIntegerForKey(keys[1], -1), j = ud->getIntegerForKey(keys[2], -1);
        float f = ud->getFloatForKey(keys[3], -1.f);
        if (b && i == 1 && j == 5 && f == 0.25f) return 1;
        if (!b && i == 222222 && j == -7 && f == 0.75f) return 2;
        return 0;
    };
    // The parent saves one full set first, so a file exists before the first child is killed.
    writeSet(UserDefault::getInstance(), 1);
    ASSERT_TRUE(UserDefault::getInstance()->flush());

    std::mt19937 rng(20261223);
    int seen[3] = {};
    const int kIterations = 300;
    for (int it = 0; it < kIterations; ++it) {
        // The child sends one byte through this pipe after its first flush, so the random wait
        // starts with the child already in its flush loop and not still starting up.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The first set written alternates by iteration, so both show up even when one flush
            // outlasts the wait; the kill lands in one of the flushes that follow.
            ::close(ready[0]);
            UserDefault* ud = restart();
            // 1 + (n & 1) picks the set: iteration 0 starts with set 1, iteration 1 with set 2.
            // The loop has no exit, so the child stays here until it is killed and never runs the
            // checks below or removes the shared directory.
            for (int n = it;; ++n) {
                writeSet(ud, 1 + (n & 1));
                ud->flush();
                if (n == it) {
                    (void)!::write(ready[1], "r", 1);
                    ::close(ready[1]);
                }
            }
        }
        ::close(ready[1]);
        char c = 0;
        // The parent has closed its own write end, so if the child dies early the read returns 0
        // at end of file instead of waiting for ever.
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the child died before its first flush";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCount log;
        // The parent loads the file anew, as a launch after a crash would; 0 means a mix or
        // missing values.
        int set = whichSet(restart());
        ASSERT_EQ(log.errors, 0) << "iteration " << it << ": " << log.last;
        ASSERT_NE(set, 0) << "iteration " << it << ": " << readFile(file_);
        ++seen[set];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    // At most the one fixed temp file is ever left behind.
    int leftovers = 0;
    // Adds 1 for each name other than the settings file. Any of the 300 kills may leave a temp
    // file, so later writes have to clear what earlier ones left.
    for (auto& e : fs::directory_iterator(dir_.path() / "data")) leftovers += e.path().filename() != "UserDefault.json";
    EXPECT_LE(leftovers, 1);
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu_ = FileUtils::getInstance();
        savedRoot_ = fu_->getAssetRoot();
        savedPaths_ = fu_->getSearchPaths();
        // x.txt exists in three places with different contents, so the text read tells which
        // search path won.
        writeFile(dir_.path() / "x.txt", "root");
        writeFile(dir_.path() / "UI/x.txt", "ui");
        writeFile(dir_.path() / "UI/only-ui.txt", "ui only");
        writeFile(dir_.path() / "config/x.txt", "config");
        writeFile(dir_.path() / "config/c.json", "{}");
        fs::create_directories(dir_.path() / "UI/adir");
        fu_->setAssetRoot(dir_.str());
        fu_->setSearchPaths({});
    }
    void TearDown() override {
        fu_->setAssetRoot(savedRoot_);
        fu_->setSearchPaths(savedPaths_);
    }
    FileUtils* fu_ = nullptr;
    TempDir dir_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(fu_->getSearchPaths(), (std::vector<std::string>{""}));
    EXPECT_EQ(fu_->getStringFromFile("x.txt"), "root");
    fu_->addSearchPath("UI");
    fu_->addSearchPath("config");
    // The root comes first: it was there before.
    EXPECT_EQ(fu_->getStringFromFile("x.txt"), "root");
    EXPECT_EQ(fu_->getStringFromFile("only-ui.txt"), "ui only");
    EXPECT_EQ(fu_->getStringFromFile("c.json"), "{}");
    fu_->addSearchPath("config", true);
    EXPECT_EQ(fu_->getStringFromFile("x.txt"), "config");
    fu_->setSearchPaths({"UI", "config"});
    // Setting replaces the list, adds the trailing slashes and appends the root when it is not
    // named.
    EXPECT_EQ(fu_->getSearchPaths(), (std::vector<std::string>{"UI/", "config/", ""}));
    EXPECT_EQ(fu_->getStringFromFile("x.txt"), "ui");
    EXPECT_EQ(fu_->fullPathForFilename("UI/x.txt"), dir_.str("UI/x.txt"));

    std::string abs = dir_.str("config/c.json");
    EXPECT_EQ(fu_->fullPathForFilename(abs), abs);
    EXPECT_EQ(fu_->fullPathForFilename(dir_.str("nope.json")), "");
    EXPECT_EQ(fu_->fullPathForFilename("adir"), "");  // directories are not files
    EXPECT_FALSE(fu_->isFileExist("missing.png"));
    EXPECT_TRUE(fu_->isFileExist("only-ui.txt"));
}

TEST_F(FileUtilsTest, ReadsAreBoundedAndFailuresLogOneLine) {
    writeFile(dir_.path() / "hundred.bin", std::string(100, 'a'));
    writeFile(dir_.path() / "empty.bin", "");
    struct Case {
        const char* file;
        size_t limit;
        bool ok;
    };
    // The limit is inclusive: 100 bytes pass at 100 and fail at 99, with no shortened data handed
    // back. An empty file passes at 0. SIZE_MAX is the edge where limit + 1 would wrap to 0.
    for (Case c : {Case{"hundred.bin", 100, true}, Case{"hundred.bin", 99, false}, Case{"hundred.bin", 0, false},
                   Case{"empty.bin", 0, true}, Case{"missing.bin", 100, false}, Case{"UI/adir", 100, false},
                   Case{"hundred.bin", SIZE_MAX, true}}) {
        SCOPED_TRACE(std::string(c.file) + " limit " + std::to_string(c.limit));
        LogCount log;
        auto data = fu_->getDataFromFile(c.file, c.limit);
        EXPECT_EQ(data.has_value(), c.ok);
        EXPECT_EQ(log.errors, c.ok ? 0 : 1);
        if (data) {
            EXPECT_LE(data->size(), c.limit);
        }
    }
    // Devices (one that never ends) are not files.
    LogCount log;
    EXPECT_FALSE(fu_->getDataFromFile("/dev/zero", 1000).has_value());
    EXPECT_EQ(fu_->getStringFromFile("missing.bin"), "");
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgAndIsCreated) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned; the values are put back at the
    // end, as the environment is process-wide.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    struct Case {
        const char* xdg;  // null: unset
        std::string want;
    };
    ::setenv("HOME", dir_.str("home").c_str(), 1);
    fu_->setDataFolderName("app");  // the host's name for its folder
    for (const Case& c : {Case{"XDG", dir_.str("XDG/app/")}, Case{nullptr, dir_.str("home/.local/share/app/")},
                          Case{"relative/ignored", dir_.str("home/.local/share/app/")}}) {
        // The relative value is passed as it stands and must be ignored in favour of HOME; the XDG
        // one is placed under the temporary directory.
        if (!c.xdg) ::unsetenv("XDG_DATA_HOME");
        else if (c.xdg[0] == 'r') ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else ::setenv("XDG_DATA_HOME", dir_.str(c.xdg).c_str(), 1);
        fu_->setWritablePath("");  // forget the cached choice
        EXPECT_EQ(fu_->getWritablePath(), c.want);
        EXPECT_TRUE(fs::is_directory(c.want));
    }
    fu_->setWritablePath(dir_.str("chosen"));
    EXPECT_EQ(fu_->getWritablePath(), dir_.str("chosen/"));
    EXPECT_TRUE(fs::is_directory(dir_.str("chosen")));
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
    fu_->setDataFolderName("");
    fu_->setWritablePath("");
}

TEST_F(FileUtilsTest, AtomicWritesReplaceWholeFiles) {
    std::string target = dir_.str("out/photo.bin");
    fs::create_directories(dir_.path() / "out");
    ASSERT_TRUE(fu_->writeStringToFile("first version", target));
    // Shorter than the first text, 6 bytes against 13, so a write over the old bytes would leave a
    // tail.
    ASSERT_TRUE(fu_->writeStringToFile("second", target));
    EXPECT_EQ(readFile(target), "second");
    EXPECT_FALSE(fs::exists(target + ".tmp"));
    ASSERT_TRUE(fu_->writeDataToFile(nullptr, 0, target));
    EXPECT_EQ(readFile(target), "");
    LogCount log;
    EXPECT_FALSE(fu_->writeStringToFile("x", dir_.str("missing/dir/f")));
    // A path that ends in a slash names no file, so it fails although the directory exists.
    EXPECT_FALSE(fu_->writeStringToFile("x", dir_.str("out/")));
    EXPECT_EQ(log.errors, 2);
}

// A link planted at a temp name (the old fixed NAME.tmp) is removed, never followed: the file it
// points to keeps its content and the write lands in the target alone.
TEST_F(FileUtilsTest, AtomicWriteNeverFollowsALinkAtTheTempName) {
    std::string target = dir_.str("out/UserDefault.json");
    std::string victim = dir_.str("victim.txt");
    writeFile(victim, "precious");
    writeFile(target, "old");
    fs::create_symlink(victim, target + ".tmp");
    writeFile(target + ".tmp.AbC123", "stale");  // left by a killed write
    ASSERT_TRUE(fu_->writeStringToFile("new", target));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(readFile(victim), "precious");
    // Both the link and the stale temp file must be gone, so a write also clears what earlier ones
    // left beside its target.
    for (auto& e : fs::directory_iterator(dir_.path() / "out")) EXPECT_EQ(e.path().filename(), "UserDefault.json");
}

// A new file (a photo) is only ever made where nothing is: never in place of a file or a link, never
// through a link below the writable directory; a file-size limit fails the write instead of ending
// the process; no failure leaves a temp file.
TEST_F(FileUtilsTest, NewFilesAreMadeOnlyWhereNothingIs) {
    const std::string data = dir_.str("data");
    fs::create_directories(dir_.path() / "outside");
    writeFile(dir_.path() / "data/keep.png", "keep");
    fs::create_symlink(dir_.path() / "outside", dir_.path() / "data/link");
    fs::create_symlink(dir_.path() / "outside/made.png", dir_.path() / "data/dangling.png");
    fu_->setWritablePath(data);
    struct Case {
        std::string path;
        rlim_t limit;       // file-size limit during the write (0: none)
        std::string error;  // empty: written
    };
    const Case cases[] = {
        {data + "/shots/day/a.png", 0, ""},
        {dir_.str("elsewhere/b.png"), 0, ""},  // outside the writable directory: the caller's folder
        {data + "/keep.png", 0, "a file of that name exists"},
        {data + "/dangling.png", 0, "a file of that name exists"},
        {data + "/link/c.png", 0, "link is a link or not a folder"},
        {data + "/keep.png/d.png", 0, "keep.png is a link or not a folder"},
        {data + "/shots/../e.png", 0, "are not allowed"},
        {data + "/big.png", 100, "File too large"},
        {"relative.png", 0, "cannot write to"},
    };
    const std::string bytes(4096, 'p');
    for (const Case& c : cases) {
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // The default action of SIGXFSZ ends the process; the write must keep it alive itself.
        auto oldHandler = std::signal(SIGXFSZ, SIG_DFL);
        if (c.limit) {
            rlimit limited{c.limit, saved.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &limited);
        }
        std::string error;
        const bool ok = fu_->writeNewFile(bytes.data(), bytes.size(), c.path, &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(ok, c.error.empty()) << c.path << ": " << error;
        if (ok) EXPECT_EQ(readFile(c.path), bytes) << c.path;
        else EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_EQ(readFile(dir_.path() / "data/keep.png"), "keep");
    EXPECT_TRUE(fs::is_empty(dir_.path() / "outside"));
    EXPECT_FALSE(fs::exists(dir_.path() / "data/big.png"));
    for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    fu_->setWritablePath("");
}

TEST_F(FileUtilsTest, ANewFileSweepsWhatKilledWritersLeftInItsFolder) {
    const fs::path photos = dir_.path() / "data/photos";
    fs::create_directories(photos);
    fu_->setWritablePath(dir_.str("data"));
    // A process that has ended (a child that exits at once) and this one, which is alive.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(::getpid());
    const std::vector<std::pair<std::string, bool>> files = {
        {"photo-1.png.tmp." + dead + ".0", false},   // a killed writer's: goes
        {"photo-7.png.tmp." + dead + ".12", false},  // another name, same killed writer: goes
        {"photo-2.png.tmp." + alive + ".3", true},   // a live writer's: stays
        {"photo-3.png", true},                       // photos stay
        {"notes.tmp.txt", true},                     // not a writer's temp name
        {"photo-4.png.tmp." + dead, true},           // no serial: not ours
    };
    for (const auto& [name, stays] : files) writeFile(photos / name, "x");
    ASSERT_TRUE(fu_->writeNewFile("new", 3, (photos / "photo-5.png").string()));
    for (const auto& [name, stays] : files) EXPECT_EQ(fs::exists(photos / name), stays) << name;
    EXPECT_EQ(readFile(photos / "photo-5.png"), "new");
    fu_->setWritablePath("");
}

TEST_F(FileUtilsTest, NamesFromDataStayInsideTheAssetTree) {
    struct Case {
        std::string name;
        bool inside;
    };
    // The check goes by the text alone: a/./b.png passes though the fixture makes no such file.
    // UI/.. is refused because it names the root itself, and so are a doubled slash, a backslash
    // and an embedded NUL, whose string needs its length given.
    const Case cases[] = {
        {"x.txt", true},           {"UI/x.txt", true},          {"a/./b.png", true},
        {"/etc/passwd", false},    {"../x.txt", false},         {"UI/../../x", false},
        {"UI/..", false},          {"..", false},               {"", false},
        {"UI//x.txt", false},      {"UI\\x.txt", false},        {std::string("x\0y", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileUtils::isAssetName(c.name), c.inside) << c.name;
    LogCount log;
    // The second argument says where the name came from, and appears in the log line of a refusal.
    EXPECT_EQ(fu_->fullPathForAssetName("UI/x.txt", "layout"), dir_.str("UI/x.txt"));
    EXPECT_EQ(fu_->fullPathForAssetName("/etc/passwd", "config/gather.json"), "");
    EXPECT_EQ(fu_->fullPathForAssetName("UI/../../" + std::string(5000, 'a'), "layout"), "");
    EXPECT_EQ(log.errors, 2);
    EXPECT_LT(log.last.size(), 200u);  // a long name is cut in the message
    EXPECT_NE(log.last.find("layout"), std::string::npos);
}

}  // namespace
