// Every sound the game plays exists in the runtime tree, decodes, and is fit for a child's ears:
// mono 44.1 kHz, the length its use needs, peaks below -1 dBFS, no click at either end, and the
// music joins its own start without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Entity/SoundManage.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace {

enum class Kind { Music, Short, Held, Long };

// What each sound file is for, which bounds its length. The files come from the game's own sound
// table (g_arrSounds), so a sound added there without a kind here fails.
const std::map<std::string, Kind> kKinds = {
    {"bg.ogg", Kind::Music},
    {"brush.ogg", Kind::Held},
    {"button.ogg", Kind::Short},
    {"camera.ogg", Kind::Short},
    {"effect_tanchukuang.ogg", Kind::Short},
    {"effect_daoju.ogg", Kind::Short},
    {"effect_xuepao.ogg", Kind::Short},
    {"effect_xijun_2.ogg", Kind::Short},
    {"effect_flashlight.ogg", Kind::Short},
    {"item_buyaqi.ogg", Kind::Held},
    {"item_yashua.ogg", Kind::Held},
    {"item_dianzhuizi.ogg", Kind::Held},
    {"effect_niezi.ogg", Kind::Short},
    {"effect_penqiang.ogg", Kind::Held},
    {"effect_yatao.ogg", Kind::Short},
    {"select_role.ogg", Kind::Short},
    {"item_complete.ogg", Kind::Short},
    {"menu_complete.ogg", Kind::Long},
    {"effect-bingkuai_hit.ogg", Kind::Short},
    {"effect-bingkuai_touch.ogg", Kind::Short},
    {"effect-chouzhi.ogg", Kind::Short},
    {"effect-clock.ogg", Kind::Long},
    {"effect-jishui.ogg", Kind::Short},
    {"effect-kouqi.ogg", Kind::Short},
    {"effect-nangzhong.ogg", Kind::Short},
    {"effect-neiguijing.ogg", Kind::Held},
    {"effect-penwu.ogg", Kind::Short},
    {"effect-qianzi.ogg", Kind::Short},
    {"effect-rolescene_enter.ogg", Kind::Short},
    {"effect-toushijing-move.ogg", Kind::Held},
    {"effect-xishuiqi.ogg", Kind::Held},
    {"effect-yaogao.ogg", Kind::Short},
    {"effect-zhentong.ogg", Kind::Short},
    {"item-chuifeng-begin.ogg", Kind::Short},
    {"item-chuifeng-end.ogg", Kind::Short},
    {"effect_guangnengqiang.ogg", Kind::Short},
    {"item-huasa-begin.ogg", Kind::Short},
    {"item-huasa-end.ogg", Kind::Short},
    {"item_penhu.ogg", Kind::Held},
    {"laser.ogg", Kind::Held},
    {"effect_zhuanpan.ogg", Kind::Long},
    {"dianmodao.ogg", Kind::Held},
    {"wannengxi.ogg", Kind::Held},
    {"siwang.ogg", Kind::Short},
    {"huanhu.ogg", Kind::Long},
    {"buysuccess.ogg", Kind::Long},
    {"unlockkeshi.ogg", Kind::Short},
    {"pick.ogg", Kind::Short},
    {"stamp.ogg", Kind::Short},
    {"picker_open.ogg", Kind::Short},
    {"back.ogg", Kind::Short},
    {"paint.ogg", Kind::Held},
};

struct Range {
  double minSeconds, maxSeconds;
};
Range rangeOf(Kind k) {
  switch (k) {
    case Kind::Music: return {20.0, 40.0};
    case Kind::Short: return {0.05, 1.0};   // taps, pops, sparkles
    case Kind::Held: return {0.8, 2.0};     // tool sounds that may loop while held
    case Kind::Long: return {1.0, 3.5};     // fanfare, cheering, the wheel
  }
  return {0, 0};
}

std::string assetRoot() {
  const char* root = std::getenv("MOLAROO_ASSETS");
  return root && *root ? root : MOLAROO_ASSET_DIR;
}

class SoundFile : public ::testing::TestWithParam<int> {};

TEST_P(SoundFile, DecodesAndIsSoftAndClean) {
  const std::string file = g_arrSounds[GetParam()];
  const std::string prefix = "Sound/android/";
  ASSERT_EQ(file.rfind(prefix, 0), 0u) << file;
  auto kind = kKinds.find(file.substr(prefix.size()));
  ASSERT_NE(kind, kKinds.end()) << file << " has no kind";
  ASSERT_FALSE(assetRoot().empty()) << "MOLAROO_ASSETS is not set";
  const std::string path = assetRoot() + "/" + file;
  int channels = 0, rate = 0;
  short* pcm = nullptr;
  int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &pcm);
  ASSERT_GT(frames, 0) << path << " is missing or does not decode";
  std::vector<float> s(static_cast<size_t>(frames) * channels);
  for (size_t i = 0; i < s.size(); ++i) s[i] = pcm[i] / 32768.0f;
  std::free(pcm);

  EXPECT_EQ(channels, 1) << path;
  EXPECT_EQ(rate, 44100) << path;
  const double seconds = double(frames) / rate;
  const Range r = rangeOf(kind->second);
  EXPECT_GE(seconds, r.minSeconds) << path;
  EXPECT_LE(seconds, r.maxSeconds) << path;

  float peak = 0;
  double sum = 0;
  for (float v : s) {
    peak = std::max(peak, std::fabs(v));
    sum += double(v) * v;
  }
  const double peakDb = 20 * std::log10(std::max(peak, 1e-9f));
  const double rmsDb = 10 * std::log10(std::max(sum / s.size(), 1e-18));
  EXPECT_LT(peakDb, -1.0) << path;
  EXPECT_GT(peakDb, -30.0) << path << " is nearly silent";
  EXPECT_LT(rmsDb, -10.0) << path << " is too loud for a soft effect";

  if (kind->second == Kind::Music) {
    // The loop's end runs into its start: no jump bigger than the music's own steps.
    EXPECT_LT(std::fabs(s.back() - s.front()), 0.02f) << path;
    EXPECT_LT(std::fabs(s.front()), 0.05f) << path;
  } else {
    // Faded in and out: it starts and ends at silence and rises only gradually, so the first
    // and last quarter millisecond stay quiet (a click is a jump there).
    const size_t edge = std::min<size_t>(s.size() / 4, 11);
    float head = 0, tail = 0;
    for (size_t i = 0; i < edge; ++i) {
      head = std::max(head, std::fabs(s[i]));
      tail = std::max(tail, std::fabs(s[s.size() - 1 - i]));
    }
    EXPECT_LT(std::fabs(s.front()), 0.02f) << path << " starts with a click";
    EXPECT_LT(std::fabs(s.back()), 0.02f) << path << " ends with a click";
    EXPECT_LT(head, 0.1f) << path << " starts with a click";
    EXPECT_LT(tail, 0.1f) << path << " ends with a click";
  }
}

INSTANTIATE_TEST_SUITE_P(AllIds, SoundFile, ::testing::Range(0, static_cast<int>(SOUND_COUNT)), [](const auto& info) {
  std::string n = "id" + std::to_string(info.param) + "_" + std::string(g_arrSounds[info.param]).substr(14);
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

}  // namespace
