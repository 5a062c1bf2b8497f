/*
 * Renders sound recipes into 16-bit samples and checks what can be measured in them: length, level
 * over time, pitch, repeatability and the seam of a loop. The layers start from tone(), whose
 * plain envelope makes the expected numbers easy to work out, and each test then sets the fields
 * it is about. Level is read as the peak of a slice and pitch as a count of sign changes, so no
 * reference audio is stored. The refusal test renders nothing and reads the text from
 * validateRecipe.
 */
#include "platform/sfx_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mb {
namespace {

// With no attack or decay the layer lasts exactly `sustain` seconds, and a test that sets neither
// can count periods from the first sample to the last.
SfxLayer tone(const char* wave, float frequency, float sustain) {
  SfxLayer l;
  l.wave = wave;
  l.frequency = frequency;
  l.attack = 0.f;
  l.sustain = sustain;
  l.decay = 0.f;
  return l;
}

// Looks at neighbours inside [from, to), so `to` may not exceed the size. Zero counts as positive:
// -5 to 0 is a change, 5 to 0 is not. A simple wave changes sign twice a period, so half the count
// over one second is its frequency.
int signChanges(const std::vector<int16_t>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

int peak(const std::vector<int16_t>& s) {
  int p = 0;
  // Taken as an int because the magnitude of -32768 does not fit in int16_t.
  for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
  return p;
}

TEST(Synth, LengthFollowsTheEnvelopesOrTheGivenLength) {
  struct Case {
    const char* what;
    SfxRecipe recipe;
    float seconds;
  };
  SfxLayer env = tone("square", 440, 0.2f);
  env.attack = 0.05f, env.decay = 0.3f;
  SfxLayer late = env;
  // One layer lasts 0.05 + 0.2 + 0.3 = 0.55 s; started at 0.4 s, the second ends at 0.95 s and
  // sets the length.
  late.at = 0.4f;
  SfxRecipe one{.layers = {env}}, latest{.layers = {env, late}}, fixed{.length = 1.25f, .layers = {env}};
  const Case cases[] = {{"attack + sustain + decay", one, 0.55f},
                        {"the layer that ends last", latest, 0.95f},
                        {"an explicit length", fixed, 1.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(recipeLength(c.recipe), c.seconds);
    EXPECT_EQ(synthesise(c.recipe).size(), static_cast<size_t>(std::lround(c.seconds * kSfxSampleRate)));
  }
}

TEST(Synth, EnvelopeShapesTheLevel) {
  SfxLayer l = tone("square", 440, 0.2f);
  // The attack fills 0 to 0.1 s, the sustain runs to 0.3 s and the decay to 0.5 s, so the probes
  // sit in the middle of each stage.
  l.attack = 0.1f, l.decay = 0.2f;
  const auto s = synthesise(SfxRecipe{.gain = 1.f, .layers = {l}});
  auto levelAt = [&](float t) {  // peak over one period around t
    const size_t at = static_cast<size_t>(t * kSfxSampleRate);
    return peak(
        std::vector<int16_t>(s.begin() + static_cast<long>(at), s.begin() + static_cast<long>(at + 101)));
  };
  EXPECT_NEAR(levelAt(0.05f), 16384, 1200);  // half way up the attack
  EXPECT_GT(levelAt(0.2f), 32000);           // sustain at full level
  EXPECT_NEAR(levelAt(0.4f), 16384, 1200);   // half way down the decay
  EXPECT_EQ(s.back(), 0);                    // and silent at its end
}

TEST(Synth, SameRecipeSameSamplesOtherSeedOtherNoise) {
  SfxLayer noise = tone("noise", 800, 0.3f);
  noise.lowPass = 2000, noise.resonance = 0.4f, noise.phaserOffset = 1, noise.phaserSweep = 4;
  SfxLayer sq = tone("square", 300, 0.2f);
  sq.slide = -1, sq.vibratoDepth = 0.05f, sq.vibratoSpeed = 8, sq.arpeggio = 1.5f, sq.arpeggioAt = 0.1f;
  const SfxRecipe a{.seed = 7, .layers = {noise, sq}};
  // A copy, so the seed is the sole difference between the two recipes.
  SfxRecipe b = a;
  b.seed = 8;
  EXPECT_EQ(synthesise(a), synthesise(a));
  EXPECT_NE(synthesise(a), synthesise(b));
}

TEST(Synth, SquareWaveCrossesZeroTwicePerPeriod) {
  for (float hz : {110.f, 441.f, 1000.f, 3000.f}) {
    SCOPED_TRACE(hz);
    const auto s = synthesise(SfxRecipe{.layers = {tone("square", hz, 1.f)}});
    const int crossings = signChanges(s, 0, s.size());
    // The clip lasts one second, so half the crossings are the periods heard. The extra 1.0 allows
    // for a period cut off at the ends, which matters most at 110 Hz.
    EXPECT_NEAR(crossings / 2.0, hz, hz * 0.01 + 1.0);
  }
}

TEST(Synth, SlideAndArpeggioMoveThePitch) {
  SfxLayer up = tone("square", 400, 1.f);
  up.slide = 1.f;  // one octave per second: 400 Hz at the start, 800 at the end
  const auto s = synthesise(SfxRecipe{.layers = {up}});
  const size_t tenth = s.size() / 10;
  // Periods in a tenth of a second, times 10, give the mean pitch there, close to the pitch at its
  // middle: 400 x 2^0.05 is about 414 Hz, and 400 x 2^0.95 about 773 Hz.
  EXPECT_NEAR(signChanges(s, 0, tenth) / 2.0 * 10, 400 * std::exp2(0.05), 25);
  EXPECT_NEAR(signChanges(s, s.size() - tenth, s.size()) / 2.0 * 10, 400 * std::exp2(0.95), 40);

  SfxLayer jump = tone("square", 400, 1.f);
  jump.arpeggio = 2.f, jump.arpeggioAt = 0.5f;
  const auto j = synthesise(SfxRecipe{.layers = {jump}});
  EXPECT_NEAR(signChanges(j, 0, j.size() / 2) / 2.0 * 2, 400, 10);
  EXPECT_NEAR(signChanges(j, j.size() / 2, j.size()) / 2.0 * 2, 800, 10);
}

TEST(Synth, LoopRunsFromItsEndIntoItsStartWithoutAClick) {
  SfxLayer bed = tone("noise", 3000, 0.f);
  // The sustain is zero, so it is `hold` that keeps the layer sounding for the recipe's two
  // seconds.
  bed.hold = true, bed.lowPass = 600, bed.tremoloDepth = 0.5f, bed.tremoloSpeed = 0.5f;
  SfxLayer hum = tone("saw", 97, 0.f);
  hum.hold = true, hum.volume = 0.4f;
  const auto s = synthesise(SfxRecipe{.loop = true, .length = 2.f, .layers = {bed, hum}});
  ASSERT_EQ(s.size(), static_cast<size_t>(2 * kSfxSampleRate));
  const int level = peak(s);
  ASSERT_GT(level, 3000);
  EXPECT_LT(std::abs(s.front()), level / 20);
  EXPECT_LT(std::abs(s.back()), level / 20);
  // The jump across the loop point is no bigger than the jumps inside the clip.
  int biggestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
}

TEST(Synth, NonsenseRecipesAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    SfxRecipe recipe;
    const char* reason;
  };
  // Valid by itself, as the last check confirms, so each copy is refused for the one thing changed
  // in it or in its recipe.
  const SfxLayer ok = tone("sine", 440, 0.1f);
  SfxLayer wave = ok, freq = ok, negative = ok, duty = ok, held = ok, every = ok;
  held.hold = true;
  SfxLayer often = ok;
  often.every = 1e-5f;
  wave.wave = "trumpet";
  freq.frequency = 0;
  negative.decay = -1;
  duty.duty = 1.5f;
  every.every = 0.5f;
  const Case cases[] = {
      {"no layers", SfxRecipe{}, "no layers"},
      {"unknown wave", SfxRecipe{.layers = {wave}}, "trumpet"},
      {"no frequency", SfxRecipe{.layers = {freq}}, "frequency"},
      {"negative time", SfxRecipe{.layers = {negative}}, "negative"},
      {"duty out of range", SfxRecipe{.layers = {duty}}, "duty"},
      {"loop without a length", SfxRecipe{.loop = true, .layers = {ok}}, "loop"},
      {"held layer without a length", SfxRecipe{.layers = {held}}, "length"},
      {"repeating layer without a length", SfxRecipe{.layers = {every}}, "length"},
      {"repeating thousands of times a second", SfxRecipe{.length = 1, .layers = {often}}, "every"},
      {"far too long", SfxRecipe{.length = 600, .layers = {ok}}, "length"},
      {"infinite gain", SfxRecipe{.gain = INFINITY, .layers = {ok}}, "gain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Searches for a fragment, so the rest of the message can be reworded without breaking the
    // test.
    EXPECT_NE(validateRecipe(c.recipe).find(c.reason), std::string::npos) << validateRecipe(c.recipe);
  }
  EXPECT_EQ(validateRecipe(SfxRecipe{.layers = {ok}}), "");
}

}  // namespace
}  // namespace mb
