#pragma once
// A small retro sound-effect synthesiser: each clip is a recipe of one or more layers, each
// a waveform under an envelope with pitch slides, vibrato, arpeggio, filters and a phaser.
// Output is 16-bit mono; the same recipe always gives the same samples.
#include <cstdint>
#include <string>
#include <vector>

namespace mb {

inline constexpr int kSfxSampleRate = 44100;

struct SfxLayer {
  std::string wave = "square";  // square, saw, triangle, sine, noise
  float at = 0.f;               // start within the clip, s
  float every = 0.f;            // > 0: starts again every this many s until the clip ends (needs a length)
  // Envelope in seconds; punch lifts the start of the sustain by that fraction and fades over it.
  float attack = 0.f, sustain = 0.1f, punch = 0.f, decay = 0.2f;
  bool hold = false;  // ignores the envelope: full level for the whole clip (a bed under a loop)
  float volume = 1.f;
  float frequency = 440.f;   // Hz
  float frequencyMin = 0.f;  // Hz; a slide below it ends the layer
  float slide = 0.f;         // octaves per second
  float deltaSlide = 0.f;    // octaves per second, per second
  float vibratoDepth = 0.f;  // fraction of the frequency
  float vibratoSpeed = 0.f;  // Hz
  float tremoloDepth = 0.f;  // fraction of the level
  float tremoloSpeed = 0.f;  // Hz
  float arpeggio = 1.f;      // frequency multiplier applied from arpeggioAt
  float arpeggioAt = 0.f;    // s; 0 = no arpeggio
  float duty = 0.5f;         // square: high part of the period
  float dutySweep = 0.f;     // per second
  float lowPass = 0.f;       // cutoff Hz, 0 = off
  float lowPassSlide = 0.f;  // octaves per second
  float resonance = 0.f;     // 0..1
  float highPass = 0.f;      // cutoff Hz, 0 = off
  float phaserOffset = 0.f;  // ms
  float phaserSweep = 0.f;   // ms per second
  float repeat = 0.f;        // s; restarts frequency, slides, arpeggio and duty sweep
};

struct SfxRecipe {
  uint32_t seed = 1;
  float gain = 0.8f;
  bool loop = false;   // crossfaded so its end runs into its start, starting at a zero crossing
  float length = 0.f;  // s; 0 = until the last layer's envelope ends (required for loops)
  std::vector<SfxLayer> layers;
};

// Empty when the recipe is sound; otherwise why it is not (the first problem found).
std::string validateRecipe(const SfxRecipe& recipe);
// Clip length in seconds: `length` when set, else the end of the latest layer.
float recipeLength(const SfxRecipe& recipe);
// Number of samples synthesise gives, without rendering them; assumes a valid recipe.
size_t sampleCount(const SfxRecipe& recipe);
// The clip's samples at kSfxSampleRate; assumes a valid recipe.
std::vector<int16_t> synthesise(const SfxRecipe& recipe);

}  // namespace mb
