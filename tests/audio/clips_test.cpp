/*
 * Tests the AudioClips library, which turns JSON recipes into clips of 16-bit samples and answers
 * a broken or absent recipe with a silent clip and a logged line. A test loads a folder, asks for
 * clips by name, then calls finish() or prepareAll() to have the samples in place, because get()
 * hands a clip out before they are made. The library is static state, so the fixture empties it
 * around each test. The tests that need the null device open and close it themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/audio.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

class ClipsTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioClips::clear(); }
  void TearDown() override { AudioClips::clear(); }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // later loadRecipes() reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  test::TempDir dir{"mb-sounds"};
  LogCapture logs;
};

// Root mean square of the samples from `from` up to but not including `to`; for 3 and 4 it is
// sqrt(25 / 2), about 3.54. The range must not be empty, as its size is the divisor. The squares
// are summed as double because two of the largest, 2^30 each, already overflow a 32-bit int.
double rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// Also true for a clip with no samples, since all_of holds on an empty range. So a false result
// proves that samples have arrived, while a true one does not tell zeros from none.
bool silentClip(const AudioClip& c) {
  return std::all_of(c.samples.begin(), c.samples.end(), [](int16_t s) { return s == 0; });
}

TEST_F(ClipsTest, EveryAuthoredRecipeMakesASoundingClip) {
  int files = 0;
  for (const auto& e : fs::directory_iterator(AudioClips::defaultFolder()))
    files += e.path().extension() == ".json";
  ASSERT_GT(files, 15);
  EXPECT_EQ(AudioClips::loadRecipes(AudioClips::defaultFolder()), files);
  // The loop below reads samples without calling finish(), so they must be made by now.
  AudioClips::prepareAll();
  EXPECT_EQ(logs.count(LogLevel::Warning, ""), 0);
  EXPECT_EQ(logs.count(LogLevel::Error, ""), 0);
  const auto names = AudioClips::names();
  ASSERT_EQ(names.size(), static_cast<size_t>(files));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const ClipRef clip = AudioClips::get(name);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 6.f);
    int peak = 0;
    for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 2000);  // audible, not a stand-in
    EXPECT_EQ(clip->loopable, name.starts_with("ambient_") || name == "helicopter");
    if (clip->loopable) {
      // A bed sounds all the way round the loop: no eighth of it falls quiet.
      const double whole = rms(clip->samples, 0, clip->samples.size());
      const size_t eighth = clip->samples.size() / 8;
      // Each part must keep above a quarter of the clip's rms, about 12 dB below it: with a whole
      // of 4000, a part at 900 fails. The division by eight can leave up to seven samples at the
      // end that no part covers.
      for (size_t i = 0; i < 8; ++i)
        EXPECT_GT(rms(clip->samples, i * eighth, (i + 1) * eighth), whole / 4) << i;
    }
  }
  // The loop above accepts whatever names the folder holds, so a renamed recipe would slip through
  // without this list.
  for (const char* wanted :
       {"rifle",           "sniper",         "bazooka",        "minigun",        "grenade_throw",
        "explosion_small", "explosion_big",  "coin",           "coin_tick",      "click",
        "merge",           "error",          "level_win",      "level_lose",     "boss_alarm",
        "helicopter",      "ambient_meadow", "ambient_forest", "ambient_desert", "ambient_snow"})
    EXPECT_TRUE(AudioClips::has(wanted)) << wanted;
}

TEST_F(ClipsTest, SameRecipeFileSameClipEveryRun) {
  AudioClips::loadRecipes(AudioClips::defaultFolder());
  const ClipRef a = AudioClips::get("explosion_big");
  AudioClips::finish();
  const auto first = a->samples;
  ASSERT_FALSE(first.empty());
  // Without this the second get() would return the same clip, and the comparison would prove
  // nothing.
  AudioClips::clear();
  AudioClips::loadRecipes(AudioClips::defaultFolder());
  const ClipRef b = AudioClips::get("explosion_big");
  AudioClips::finish();
  EXPECT_EQ(b->samples, first);
}

TEST_F(ClipsTest, ABadRecipeIsOneLineAndASilentClip) {
  struct Case {
    const char* name;
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {"syntax", R"({"layers": [ {"wave": "sine",)", "while parsing object key"},
      {"empty", "", "unexpected end of input; expected '['"},
      {"array", "[1, 2]", "with array"},
      {"wrong_type", R"({"layers": [{"frequency": "high"}]})", "must be number"},
      {"unknown_wave", R"({"layers": [{"wave": "kazoo"}]})", "kazoo"},
      {"no_layers", R"({"gain": 0.5})", "no layers"},
      {"loop_no_length", R"({"loop": true, "layers": [{}]})", "loop"},
  };
  for (const Case& c : cases) write(std::string(c.name) + ".json", c.text);
  write("fine.json", R"({"layers": [{"wave": "saw", "frequency": 220}]})");
  write("notes.txt", "not a recipe");

  // Only fine.json counts. The seven bad recipes are logged but left out of the result, and
  // notes.txt is neither counted nor logged.
  EXPECT_EQ(AudioClips::loadRecipes(dir.path()), 1);
  EXPECT_EQ(logs.count(LogLevel::Error, "Sound recipe"), static_cast<int>(std::size(cases)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(logs.count(std::string(c.name) + ".json"), 1);
    EXPECT_EQ(logs.count(c.said), 1) << c.said;
    const ClipRef clip = AudioClips::get(c.name);
    EXPECT_TRUE(silentClip(*clip));
    EXPECT_GT(clip->length(), 0.f);
    EXPECT_LE(clip->length(), 0.2f);
  }
  const ClipRef fine = AudioClips::get("fine");
  AudioClips::finish();
  EXPECT_FALSE(silentClip(*fine));
  EXPECT_FALSE(AudioClips::has("notes"));
  EXPECT_EQ(logs.lines().size(), std::size(cases));  // asking for the stand-ins logged nothing more
}

TEST_F(ClipsTest, UnknownFieldsAreNamedOnceAndTheRestIsUsed) {
  write("typo.json", R"({"lenght": 2, "layers": [{"wave": "sine", "frequncy": 300}]})");
  EXPECT_EQ(AudioClips::loadRecipes(dir.path()), 1);
  ASSERT_EQ(logs.lines().size(), 1u);
  // Unknown fields are gathered into one line, each with its path, so a field inside a layer
  // carries the layer's index.
  EXPECT_NE(logs.lines()[0].text.find("lenght, layers[0].frequncy"), std::string::npos)
      << logs.lines()[0].text;
  const ClipRef typo = AudioClips::get("typo");
  AudioClips::finish();
  EXPECT_FALSE(silentClip(*typo));
}

TEST_F(ClipsTest, MissingFolderOrClipIsOneLineEach) {
  EXPECT_EQ(AudioClips::loadRecipes(dir / "nowhere"), 0);
  EXPECT_EQ(logs.count(LogLevel::Error, "nowhere"), 1);
  const ClipRef a = AudioClips::get("trombone");
  const ClipRef b = AudioClips::get("trombone");
  EXPECT_EQ(logs.count(LogLevel::Warning, "trombone"), 1);
  // The first request keeps the silent clip it made, which is why the second gets the same object
  // and logs nothing. Keeping it does not turn the name into a recipe: has() stays false.
  EXPECT_EQ(a, b);
  EXPECT_TRUE(silentClip(*a));
  EXPECT_FALSE(AudioClips::has("trombone"));
}

TEST_F(ClipsTest, OnTheNullDeviceAClipKeepsItsLengthWithoutSamplesUntilADeviceCanPlayIt) {
  AudioClips::loadRecipes(AudioClips::defaultFolder());
  for (const char* name : {"explosion_big", "ambient_meadow", "coin"}) {  // a one-shot, a loop, a short one
    SCOPED_TRACE(name);
    Audio::initialise(AudioBackendKind::Null);
    const ClipRef silent = AudioClips::get(name);
    EXPECT_TRUE(silent->samples.empty()) << "nothing hears the null device";
    Audio::shutdown();
    // An open null device is what held synthesis back; with no device open, the same name now gets
    // its samples.
    const ClipRef heard = AudioClips::get(name);
    AudioClips::finish();
    ASSERT_FALSE(heard->samples.empty()) << "synthesised once a device may play it";
    EXPECT_EQ(silent->length(), heard->length());
    // The number of samples the clip would have if rendered, 22050 for 0.5 s at 44100 Hz. It is 0
    // for a finished clip, so the match also shows that `heard` is another object, not `silent`
    // filled in later.
    EXPECT_EQ(silent->unrenderedSamples, heard->samples.size());
    EXPECT_EQ(silent->loopable, heard->loopable);
  }
}

// The worker makes a clip's samples: the call that asks returns at once with the clip's
// length, and the same clip object gets its samples once they are collected.
TEST_F(ClipsTest, AClipIsSynthesisedOffTheCallThatAsksAndOncePerRecipe) {
  const char* recipe = R"({"length": 0.5, "layers": [{"wave": "saw", "frequency": 220, "sustain": 0.4}]})";
  write("twin_a.json", recipe);
  write("twin_b.json", recipe);
  write("other.json", R"({"layers": [{"wave": "sine", "frequency": 660}]})");
  ASSERT_EQ(AudioClips::loadRecipes(dir.path()), 3);
  const int before = AudioClips::synthesisCount();

  const ClipRef a = AudioClips::get("twin_a");
  // Holds however fast the worker is: samples are handed over on the main thread, and nothing here
  // has collected them before finish().
  EXPECT_TRUE(a->synthesising) << "the samples land later, on the main thread";
  EXPECT_TRUE(a->samples.empty());
  EXPECT_FLOAT_EQ(a->length(), 0.5f) << "the length is known at once";
  EXPECT_EQ(AudioClips::get("twin_a"), a) << "asked twice, one clip";
  const ClipRef b = AudioClips::get("twin_b");
  const ClipRef other = AudioClips::get("other");
  AudioClips::finish();

  EXPECT_EQ(AudioClips::synthesisCount() - before, 2) << "two recipes, however many names and requests";
  for (const ClipRef& c : {a, b, other}) {
    SCOPED_TRACE(c->name);
    EXPECT_FALSE(c->synthesising);
    EXPECT_FALSE(silentClip(*c));
    EXPECT_EQ(c->unrenderedSamples, 0u);
  }
  EXPECT_EQ(a->samples, b->samples);
  EXPECT_EQ(a->samples.size(), 22050u);
  EXPECT_FLOAT_EQ(a->length(), 0.5f);
}

// Nothing hears the null device: neither asking for clips nor preparing them ahead runs a
// synthesis, and the clips still have their lengths.
TEST_F(ClipsTest, TheNullDeviceNeverSynthesises) {
  Audio::initialise(AudioBackendKind::Null);
  AudioClips::loadRecipes(AudioClips::defaultFolder());
  const int before = AudioClips::synthesisCount();
  AudioClips::prefetch();
  const ClipRef ambient = AudioClips::get("ambient_meadow");
  AudioClips::prepareAll();
  // Gives a synthesis started by mistake the time to end, so that the count below would show it.
  AudioClips::finish();
  EXPECT_EQ(AudioClips::synthesisCount(), before);
  EXPECT_FALSE(ambient->synthesising);
  EXPECT_TRUE(ambient->samples.empty());
  EXPECT_GT(ambient->length(), 1.f);
  // The fixture does not close the device, and left open it would keep the clips of later tests
  // without samples.
  Audio::shutdown();
}

// Ahead of need: every recipe is in line at once, and each is made once even when asked for
// again while it is being made.
TEST_F(ClipsTest, PrefetchMakesEveryClipOnce) {
  AudioClips::loadRecipes(AudioClips::defaultFolder());
  const size_t recipes = AudioClips::names().size();
  const int before = AudioClips::synthesisCount();
  AudioClips::prefetch();
  const ClipRef coin = AudioClips::get("coin");
  AudioClips::prefetch();
  AudioClips::finish();
  EXPECT_FALSE(silentClip(*coin));
  for (const std::string& name : AudioClips::names())
    EXPECT_FALSE(AudioClips::get(name)->synthesising) << name;
  // Also needs the shipped recipes to differ in content: two alike share one synthesis, as the
  // twins above do, and would leave the count one short.
  EXPECT_EQ(AudioClips::synthesisCount() - before, static_cast<int>(recipes)) << "every recipe, each once";
}

// The library emptied while the worker makes a clip: the clip stays silent and stops waiting,
// and what the worker was doing never lands in a later library.
TEST_F(ClipsTest, ClearingWhileAClipIsMadeLeavesItSilent) {
  AudioClips::loadRecipes(AudioClips::defaultFolder());
  const ClipRef bed = AudioClips::get("ambient_desert");
  ASSERT_TRUE(bed->synthesising);
  AudioClips::clear();
  EXPECT_FALSE(bed->synthesising);
  AudioClips::finish();
  EXPECT_TRUE(bed->samples.empty());
  AudioClips::loadRecipes(AudioClips::defaultFolder());
  const ClipRef again = AudioClips::get("ambient_desert");
  EXPECT_NE(again, bed);
  AudioClips::finish();
  EXPECT_FALSE(silentClip(*again));
  // Looked at again after the second finish(), since late samples could have reached the old clip
  // under the same name.
  EXPECT_TRUE(bed->samples.empty());
}

}  // namespace
}  // namespace mb
