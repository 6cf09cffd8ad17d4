// Builds one sound from a recipe:  sound_recipe RECIPE OUT.ogg
//
// A recipe is a text file of sox argument lines (the words after "sox"), run one after another
// with an argument vector, never through a shell. Words are split on blanks; "#" starts a comment
// line. "@OUT@" stands for the sound being made and "@T1@", "@T2@" ... for scratch WAV files, so a
// recipe can synthesise layers separately and mix them in a last line. Everything is made in a
// scratch directory beside OUT and renamed into place at the end: a failed recipe leaves no file.
// A line fails when sox exits non-zero or reports clipped samples.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct Result {
  int status = -1;
  std::string err;
};

Result runSox(const std::vector<std::string>& args) {
  Result r;
  int fds[2];
  if (pipe(fds) != 0) {
    r.err = std::strerror(errno);
    return r;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addclose(&fa, fds[1]);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("sox"));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "sox", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    r.err = std::string("cannot start sox: ") + std::strerror(rc);
    return r;
  }
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.err.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
  return r;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

// Replaces every "@T<digits>@" by a scratch WAV file of that number.
std::string scratchNames(const std::string& a, const fs::path& scratch) {
  std::string r;
  size_t i = 0;
  while (i < a.size()) {
    if (a.compare(i, 2, "@T") == 0) {
      size_t j = i + 2;
      while (j < a.size() && a[j] >= '0' && a[j] <= '9') ++j;
      if (j > i + 2 && j < a.size() && a[j] == '@') {
        r += (scratch / ("t" + a.substr(i + 2, j - i - 2) + ".wav")).string();
        i = j + 1;
        continue;
      }
    }
    r += a[i++];
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sound_recipe RECIPE OUT.ogg\n");
    return 2;
  }
  const std::string recipe = argv[1];
  const fs::path out = argv[2];
  std::ifstream in(recipe);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", recipe.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  std::string tmpl = (out.parent_path() / (".sound-XXXXXX")).string();
  std::vector<char> tbuf(tmpl.begin(), tmpl.end());
  tbuf.push_back('\0');
  if (!mkdtemp(tbuf.data())) {
    std::fprintf(stderr, "%s: cannot make a scratch directory\n", out.c_str());
    return 1;
  }
  const fs::path scratch = tbuf.data();
  const fs::path made = scratch / ("out" + out.extension().string());
  auto fail = [&](int line, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", recipe.c_str(), line, why.c_str());
    fs::remove_all(scratch, ec);
    return 1;
  };

  std::string text;
  int lineNo = 0, commands = 0;
  bool wroteOut = false;
  while (std::getline(in, text)) {
    ++lineNo;
    std::istringstream words(text);
    std::vector<std::string> args;
    std::string w;
    while (words >> w) args.push_back(w);
    if (args.empty() || args[0][0] == '#') continue;
    for (std::string& a : args) {
      if (a.find("@OUT@") != std::string::npos) wroteOut = true;
      a = replaceAll(a, "@OUT@", made.string());
      a = scratchNames(a, scratch);
      if (a.find('@') != std::string::npos) return fail(lineNo, "unknown placeholder in \"" + a + "\"");
    }
    // -R: repeatable noise and dither, so the same recipe always makes the same file.
    args.insert(args.begin(), {"--no-show-progress", "-R"});
    Result r = runSox(args);
    if (r.status != 0) return fail(lineNo, "sox failed (exit " + std::to_string(r.status) + "): " + r.err);
    if (r.err.find("clipped") != std::string::npos) return fail(lineNo, "sox reports clipping: " + r.err);
    ++commands;
  }
  if (commands == 0) return fail(lineNo, "no sox command");
  if (!wroteOut || !fs::exists(made)) return fail(lineNo, "no line writes @OUT@");
  fs::rename(made, out, ec);
  if (ec) return fail(lineNo, "cannot rename into place: " + ec.message());
  fs::remove_all(scratch, ec);
  return 0;
}
