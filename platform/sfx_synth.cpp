/*
 * Renders a sound recipe into 16-bit samples. validateRecipe has to accept a recipe before
 * synthesise gets it, because synthesise looks up wave names and sizes its buffer without checking
 * again. synthesise lets renderLayer add each play of each layer into one float buffer, closes the
 * seam if the recipe loops, and only then applies the gain and converts. Within a play, each
 * sample goes from pitch through oscillator, filters and phaser to the envelope. Filter, phase and
 * noise state belong to one play, so overlapping plays do not disturb each other.
 */
#include "platform/sfx_synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/random.h"

namespace mb {

namespace {

constexpr float kSampleRate = static_cast<float>(kSfxSampleRate);
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
constexpr float kMaxLength = 30.f;       // s; longer clips are a typo, not a sound effect
constexpr int kOversample = 4;           // square and saw edges alias less when averaged
constexpr float kDeclick = 0.0015f;      // s of ramp at a layer's hard start or end
constexpr float kLoopCrossfade = 0.25f;  // s, at most a quarter of the loop

enum class Wave { Square, Saw, Triangle, Sine, Noise };

std::optional<Wave> waveFromName(const std::string& name) {
  if (name == "square") return Wave::Square;
  if (name == "saw") return Wave::Saw;
  if (name == "triangle") return Wave::Triangle;
  if (name == "sine") return Wave::Sine;
  if (name == "noise") return Wave::Noise;
  return std::nullopt;
}

float envelopeLength(const SfxLayer& l) { return l.attack + l.sustain + l.decay; }

int toSamples(float seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// Two-pole resonant low-pass (the usual biquad form); the cutoff may move while it runs.
class LowPass {
 public:
  void set(float cutoff, float resonance) {
    // The clamp keeps the cutoff below half the sample rate, where this filter form stops working.
    const float w = kTwoPi * std::clamp(cutoff, 20.f, 0.45f * kSampleRate) / kSampleRate;
    // Resonance 0 gives 0.707, a response without a peak; 1 gives 6.707, a sharp peak at the
    // cutoff.
    const float q = 0.707f + resonance * 6.f;
    const float alpha = std::sin(w) / (2.f * q), c = std::cos(w), a0 = 1.f + alpha;
    b1_ = (1.f - c) / a0;
    // With these weights a constant input comes out at its own level, whatever the cutoff. Only
    // coefficients change here; the sample history stays, so the filter can be retuned while it
    // runs.
    b0_ = b2_ = b1_ * 0.5f;
    a1_ = -2.f * c / a0;
    a2_ = (1.f - alpha) / a0;
  }
  float run(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class HighPass {
 public:
  explicit HighPass(float cutoff) {
    // Divides by the cutoff, so it must be above 0; renderLayer builds the filter only then.
    const float rc = 1.f / (kTwoPi * cutoff), dt = 1.f / kSampleRate;
    a_ = rc / (rc + dt);
  }
  float run(float x) {
    // Passes on changes and lets the rest die away: with a constant input, x - x_ is 0 and y_
    // shrinks by a_ each sample.
    y_ = a_ * (y_ + x - x_);
    x_ = x;
    return y_;
  }

 private:
  float a_ = 1.f, x_ = 0.f, y_ = 0.f;
};

// Adds one play of `l` into out[0, count) (count: samples from its start to the clip's end).
void renderLayer(const SfxLayer& l, Wave wave, uint32_t seed, float* out, int count) {
  // A held layer fills whatever is left of the buffer; any other ends with its envelope or is cut
  // at the buffer's end.
  const int n = l.hold ? count : std::min(count, toSamples(envelopeLength(l)));
  if (n <= 0) return;
  Random rng(seed);
  LowPass lowPass;
  std::optional<HighPass> highPass;
  if (l.highPass > 0.f) highPass.emplace(l.highPass);
  const bool phaser = l.phaserOffset != 0.f || l.phaserSweep != 0.f;
  std::array<float, 2048> delay{};
  const float declick = kDeclick * kSampleRate;

  // Position within the period, from 0 to 1. It is accumulated, not computed from time, so a
  // moving pitch bends the wave without jumps.
  double phase = 0.0;
  int noiseSegment = -1;
  float noise = 0.f;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // Pitch slide, arpeggio and duty sweep restart every `repeat` seconds; envelope, vibrato,
    // filter and phaser follow the unbroken time t.
    const float tr = l.repeat > 0.f ? std::fmod(t, l.repeat) : t;

    // Slide counts in octaves per second: 440 Hz with a slide of 1 reaches 880 Hz after one
    // second. deltaSlide changes that rate over time.
    float f = l.frequency * std::exp2(l.slide * tr + 0.5f * l.deltaSlide * tr * tr);
    if (l.arpeggioAt > 0.f && tr >= l.arpeggioAt) f *= l.arpeggio;
    // Ends the whole play, not just the current repeat. It is tested before vibrato, so a vibrato
    // dip cannot end the sound.
    if (l.frequencyMin > 0.f && f < l.frequencyMin) break;
    if (l.vibratoDepth != 0.f) f *= 1.f + l.vibratoDepth * std::sin(kTwoPi * l.vibratoSpeed * t);
    f = std::clamp(f, 1.f, 0.5f * kSampleRate);
    const float duty = std::clamp(l.duty + l.dutySweep * tr, 0.02f, 0.98f);

    float sum = 0.f;
    const double step = f / (kSampleRate * kOversample);
    for (int k = 0; k < kOversample; ++k) {
      phase += step;
      phase -= std::floor(phase);
      const float p = static_cast<float>(phase);
      switch (wave) {
        case Wave::Square:
          sum += p < duty ? 1.f : -1.f;
          break;
        case Wave::Saw:
          sum += 2.f * p - 1.f;
          break;
        case Wave::Triangle:
          // Rises from -1 at 0 to 1 at half a period, then falls back: 0.25 and 0.75 both give 0.
          sum += p < 0.5f ? 4.f * p - 1.f : 3.f - 4.f * p;
          break;
        case Wave::Sine:
          sum += std::sin(kTwoPi * p);
          break;
        case Wave::Noise: {
          // A new random level 16 times a period: the frequency sets the noise's colour.
          const int segment = static_cast<int>(p * 16.f);
          // The level is held until the phase enters another sixteenth, so 100 Hz gives about 1600
          // new levels a second. The initial -1 matches no segment and forces a first draw.
          if (segment != noiseSegment) {
            noiseSegment = segment;
            noise = rng.range(-1.f, 1.f);
          }
          sum += noise;
          break;
        }
      }
    }
    float y = sum / kOversample;

    if (l.lowPass > 0.f) {
      // Retuned every 16 samples to save the sine and cosine; sample 0 is included, so the filter
      // is set before its first use.
      if (i % 16 == 0) lowPass.set(l.lowPass * std::exp2(l.lowPassSlide * t), l.resonance);
      y = lowPass.run(y);
    }
    if (highPass) y = highPass->run(y);
    if (phaser) {
      const float ms = std::max(0.f, l.phaserOffset + l.phaserSweep * t);
      // Turns milliseconds into samples and stops at 2047, the oldest entry the ring still holds.
      const int d = std::min(static_cast<int>(ms * kSampleRate / 1000.f), static_cast<int>(delay.size()) - 1);
      const size_t slot = static_cast<size_t>(i) % delay.size();
      delay[slot] = y;
      // Averages the sample with the one d samples earlier. The current sample is stored first, so
      // d = 0 leaves it unchanged. Adding the size keeps the index in the ring: slot 5 with d = 10
      // reads slot 2043.
      y = 0.5f * (y + delay[(slot + delay.size() - static_cast<size_t>(d)) % delay.size()]);
    }

    float env = 1.f;
    if (!l.hold) {
      // A stage of length 0 fails its test and is skipped, so nothing divides by 0. Punch lifts
      // the start of the sustain: 0.5 begins at 1.5, is 1.25 halfway and ends at 1.
      if (t < l.attack)
        env = t / l.attack;
      else if (t < l.attack + l.sustain)
        env = 1.f + l.punch * (1.f - (t - l.attack) / l.sustain);
      else
        env = l.decay > 0.f ? std::max(0.f, 1.f - (t - l.attack - l.sustain) / l.decay) : 0.f;
    }
    // Also covers held layers and plays cut off at the buffer's end, which would otherwise click.
    env *= std::min({1.f, static_cast<float>(i) / declick, static_cast<float>(n - i) / declick});
    // Swings between full level and 1 - tremoloDepth: a depth of 0.4 moves between 1 and 0.6.
    if (l.tremoloDepth != 0.f)
      env *= 1.f - l.tremoloDepth * 0.5f * (1.f - std::cos(kTwoPi * l.tremoloSpeed * t));
    out[i] += y * env * l.volume;
  }
}

// Makes the buffer's end run into its start: the tail past `n` is crossfaded over the head,
// then the loop is turned to begin at its quietest zero crossing.
std::vector<float> closeLoop(std::vector<float> buf, int n) {
  const int fade = static_cast<int>(buf.size()) - n;
  for (int i = 0; i < fade; ++i) {
    const float theta = 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(fade);
    // At i = 0 this is exactly buf[n], the sample that followed buf[n - 1], so the end runs on
    // into the start. The head's own sound has taken over by the end of the fade.
    buf[i] = buf[i] * std::sin(theta) + buf[n + i] * std::cos(theta);  // equal power: the beds are noise
  }
  buf.resize(n);
  int best = 0;
  float bestLevel = INFINITY;
  for (int i = 0; i < n; ++i) {
    const float a = buf[(i + n - 1) % n], b = buf[i];
    const float level = std::max(std::fabs(a), std::fabs(b));
    // A crossing is rated by the louder of its two samples: -0.02 to 0.01 beats -0.3 to 0.1. Index
    // 0 is compared with the last sample. Without any crossing, best stays 0 and the loop is not
    // turned.
    if ((a <= 0.f) != (b <= 0.f) && level < bestLevel) bestLevel = level, best = i;
  }
  std::rotate(buf.begin(), buf.begin() + best, buf.end());
  return buf;
}

}  // namespace

// Returns the first problem found, or an empty text for a usable recipe. Layers are counted from 1
// in the messages.
std::string validateRecipe(const SfxRecipe& r) {
  if (r.layers.empty()) return "it has no layers";
  if (!std::isfinite(r.gain) || r.gain < 0.f) return "gain must be a number of at least 0";
  if (!std::isfinite(r.length) || r.length < 0.f || r.length > kMaxLength)
    return fmt::format("length must be between 0 and {} s", kMaxLength);
  if (r.loop && r.length <= 0.f) return "a loop needs its length";
  for (size_t i = 0; i < r.layers.size(); ++i) {
    const SfxLayer& l = r.layers[i];
    const auto bad = [&](std::string_view why) { return fmt::format("layer {}: {}", i + 1, why); };
    if (!waveFromName(l.wave)) return bad(fmt::format("unknown wave \"{}\"", l.wave));
    const float fields[] = {l.at,           l.every,        l.attack,       l.sustain,      l.punch,
                            l.decay,        l.volume,       l.frequency,    l.frequencyMin, l.slide,
                            l.deltaSlide,   l.vibratoDepth, l.vibratoSpeed, l.tremoloDepth, l.tremoloSpeed,
                            l.arpeggio,     l.arpeggioAt,   l.duty,         l.dutySweep,    l.lowPass,
                            l.lowPassSlide, l.resonance,    l.highPass,     l.phaserOffset, l.phaserSweep,
                            l.repeat};
    // Must come before the range tests: a NaN compares false with everything and would slip
    // through them.
    for (float v : fields)
      if (!std::isfinite(v)) return bad("a value is not a finite number");
    for (float v : {l.at, l.every, l.attack, l.sustain, l.decay, l.volume, l.repeat, l.lowPass, l.highPass})
      if (v < 0.f) return bad("times, volume and cutoffs cannot be negative");
    if (l.frequency <= 0.f) return bad("frequency must be above 0 Hz");
    // Bounds the number of plays: a 30 s clip can hold about 3000 at most.
    if (l.every > 0.f && l.every < 0.01f) return bad("every must be at least 0.01 s");
    if (l.duty <= 0.f || l.duty >= 1.f) return bad("duty must be between 0 and 1");
    if (l.resonance > 1.f) return bad("resonance must be between 0 and 1");
    if (l.arpeggio <= 0.f) return bad("arpeggio must be a multiplier above 0");
    if ((l.hold || l.every > 0.f) && r.length <= 0.f)
      return bad("a held or repeating layer needs the clip's length");
  }
  // Checked again because without a given length it follows from the layers: a start at 20 s and a
  // 15 s envelope make 35 s, too long.
  const float length = recipeLength(r);
  if (length <= 0.f) return "its length is 0";
  if (length > kMaxLength) return fmt::format("it lasts {:.1f} s, more than {} s", length, kMaxLength);
  return {};
}

float recipeLength(const SfxRecipe& r) {
  // A given length wins, even if it cuts layers short or leaves silence after them. Otherwise the
  // last envelope to end decides; held layers have no end of their own.
  if (r.length > 0.f) return r.length;
  float end = 0.f;
  for (const SfxLayer& l : r.layers)
    if (!l.hold) end = std::max(end, l.at + envelopeLength(l));
  return end;
}

size_t sampleCount(const SfxRecipe& r) {
  // A loop's crossfade tail is folded back into its start: n samples either way.
  return static_cast<size_t>(toSamples(recipeLength(r)));
}

std::vector<int16_t> synthesise(const SfxRecipe& r) {
  const int n = toSamples(recipeLength(r));
  // Extra samples rendered past the loop's end for closeLoop to fold back. A quarter of the loop
  // is the most: a 2 s loop gets 0.25 s, a 0.4 s loop 0.1 s.
  const int tail = r.loop ? std::min(toSamples(kLoopCrossfade), n / 4) : 0;
  std::vector<float> mix(static_cast<size_t>(n + tail), 0.f);
  const int total = static_cast<int>(mix.size());
  for (size_t i = 0; i < r.layers.size(); ++i) {
    const SfxLayer& l = r.layers[i];
    const Wave wave = *waveFromName(l.wave);
    uint32_t play = 0;
    // With at 0.5, every 1 and a length of 3, plays start at 0.5, 1.5 and 2.5 s.
    for (float start = l.at; start < recipeLength(r) || play == 0; start += l.every, ++play) {
      const int s0 = toSamples(start);
      if (s0 >= total) break;
      // Depends only on the recipe's seed, the layer's index and the play's number, so repeated
      // noise hits get different seeds, yet the same ones on every rendering.
      const uint32_t seed = r.seed * 2654435761u + static_cast<uint32_t>(i) * 40503u + play * 7919u;
      renderLayer(l, wave, seed, mix.data() + s0, total - s0);
      // Without a repeat interval `start` would not advance, so the layer plays once.
      if (l.every <= 0.f) break;
    }
  }
  if (r.loop) mix = closeLoop(std::move(mix), n);
  // Overlapping layers may add up beyond 1, so the gain is applied to the sum and the result
  // clamped: 1.5 becomes 32767 instead of overflowing.
  std::vector<int16_t> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * r.gain, -1.f, 1.f) * 32767.f));
  return out;
}

}  // namespace mb
