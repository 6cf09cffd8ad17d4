// The sound recipe runner: a good recipe makes its file; a failing line stops with the recipe's
// name and line and leaves neither the sound nor its scratch files behind.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the recipe tool as a child process through the shell and judges it by its exit status, its
// merged output and what it leaves on disk. The fixture gives each test a directory with an empty
// out folder; recipes are written beside that folder, not in it, so whatever turns up in out comes
// from the run itself. A test writes a recipe, passes it to runRecipe with a target path in out,
// then checks the result and the folder.
struct RunResult {
  // The value pclose returns, which is a wait status and not a plain exit code: on Linux exit code
  // 1 arrives as 256. Zero still means a normal exit with code 0.
  int status;
  std::string output;
};

RunResult runRecipe(const fs::path& recipe, const fs::path& out) {
  // Paths are the test's own temporary files, quoted for the shell that collects stderr.
  std::string cmd = std::string("'") + MOLAROO_SOUND_RECIPE + "' '" + recipe.string() + "' '" + out.string() + "' 2>&1";
  // Stays at -1 with empty output when popen fails, so the good recipe's zero check fails, and so
  // does the search for the expected message in the failure cases.
  RunResult r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  // Waits for the child to end, so the files on disk are final before a test looks at them.
  r.status = pclose(p);
  return r;
}

class SoundRecipe : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel out of each other's
    // directory.
    dir_ = fs::temp_directory_path() /
           ("molaroo_recipe_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is returned. Writing the same name again replaces the old text.
  fs::path write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p;
  }
  bool outDirEmpty() const { return fs::is_empty(dir_ / "out"); }
  fs::path dir_;
};

TEST_F(SoundRecipe, GoodRecipeMakesTheSound) {
  fs::path r = write("ok.sox",
                     "# two layers mixed\n"
                     "-r 44100 -n -c 1 @T1@ synth 0.1 sine 440 fade q 0.01 0.1 0.05\n"
                     "\n"
                     "-r 44100 -n -c 1 @T12@ synth 0.1 sine 660 fade q 0.01 0.1 0.05\n"
                     "-m @T1@ @T12@ -r 44100 -c 1 @OUT@ norm -6\n");
  RunResult run = runRecipe(r, dir_ / "out" / "ok.ogg");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(dir_ / "out" / "ok.ogg"));
  // With the sound known to exist, a count of one proves that nothing else lies beside it.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir_ / "out")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1) << "scratch files left behind";
}

TEST_F(SoundRecipe, FailuresNameRecipeAndLineAndLeaveNothing) {
  struct Case {
    const char* what;
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"sox rejects an effect", "-r 44100 -n -c 1 @T1@ synth 0.1 sine 440\n@T1@ @OUT@ nosucheffect 3\n",
       "bad.sox:2: sox failed"},
      {"clipping", "-r 44100 -n -c 1 @T1@ synth 0.1 sine 440 gain 12\n@T1@ @OUT@\n", "bad.sox:1: sox reports clipping"},
      {"unknown placeholder", "-r 44100 -n -c 1 @TX@ synth 0.1 sine 440\n", "bad.sox:1: unknown placeholder"},
      {"nothing written to @OUT@", "-r 44100 -n -c 1 @T1@ synth 0.1 sine 440\n", "bad.sox:1: no line writes @OUT@"},
      {"no command at all", "# only a comment\n", "no sox command"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same bad.sox, which is why the expected messages share that name.
    // The out folder is shared too, so a file left by one case would also fail the cases after it.
    fs::path r = write("bad.sox", c.text);
    RunResult run = runRecipe(r, dir_ / "out" / "bad.ogg");
    EXPECT_NE(run.status, 0) << c.what;
    EXPECT_NE(run.output.find(c.expect), std::string::npos) << c.what << ": " << run.output;
    EXPECT_TRUE(outDirEmpty()) << c.what << ": left files behind";
  }
}

}  // namespace
