// The clip library: recipes read from JSON at start-up, each synthesised once on a worker
// thread (when first asked for, or ahead of need by prefetch), kept by name.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/sfx_synth.h"

namespace mb {

MB_JSON_RECORD(SfxLayer, wave, at, every, attack, sustain, punch, decay, hold, volume, frequency,
               frequencyMin, slide, deltaSlide, vibratoDepth, vibratoSpeed, tremoloDepth, tremoloSpeed,
               arpeggio, arpeggioAt, duty, dutySweep, lowPass, lowPassSlide, resonance, highPass,
               phaserOffset, phaserSweep, repeat)
MB_JSON_RECORD(SfxRecipe, seed, gain, loop, length, layers)

namespace {

constexpr float kSilentLength = 0.1f;  // s

// One synthesis: the worker fills `samples` and sets `done`; the clips of that recipe wait for
// them on the main thread.
struct Job {
  std::string key;  // the recipe, as JSON
  SfxRecipe recipe;
  std::vector<int16_t> samples;                   // the worker's, until done
  std::vector<std::shared_ptr<AudioClip>> clips;  // main thread only
};

// The one synthesis thread, started on the first job. A recipe takes from a few to a hundred
// milliseconds; done off the main thread no frame waits for it.
class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void submit(std::shared_ptr<Job> job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
  }
  std::vector<std::shared_ptr<Job>> takeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }
  void waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }
  // Queued and finished jobs are forgotten; the one running ends unseen.
  void drop() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    finished_.clear();
    dropRunning_ = busy_;
  }
  int count() const { return count_.load(); }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      std::shared_ptr<Job> job = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      dropRunning_ = false;
      lock.unlock();
      std::vector<int16_t> samples = synthesise(job->recipe);
      ++count_;
      lock.lock();
      busy_ = false;
      if (!dropRunning_) {
        job->samples = std::move(samples);
        finished_.push_back(std::move(job));
      }
      if (queue_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::vector<std::shared_ptr<Job>> finished_;
  bool busy_ = false, stopping_ = false, dropRunning_ = false;
  std::atomic<int> count_{0};
  std::thread thread_;
};

struct Library {
  std::map<std::string, SfxRecipe, std::less<>> recipes;  // read but not yet asked for
  std::map<std::string, ClipRef, std::less<>> clips;
  std::map<std::string, ClipRef, std::less<>> standIns;  // silent clips for names asked for but missing
  // Recipes of the clips made without samples, for when a device that plays them opens.
  std::map<std::string, SfxRecipe, std::less<>> unrendered;
  // Syntheses asked for and not collected yet, by recipe: a second clip of one recipe waits
  // for the same one.
  std::map<std::string, std::shared_ptr<Job>, std::less<>> pending;
  Worker worker;  // last member: it stops before the rest goes
};

Library& library() {
  static Library l;
  return l;
}

// Keys the recipe's records do not know, as "layers[2].freq, lenght" (likely typos).
std::string unknownKeys(const nlohmann::json& j) {
  static const nlohmann::json recipeKeys = SfxRecipe{}, layerKeys = SfxLayer{};
  std::vector<std::string> found;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!recipeKeys.contains(it.key())) found.push_back(it.key());
  if (auto layers = j.find("layers"); layers != j.end() && layers->is_array())
    for (size_t i = 0; i < layers->size(); ++i)
      if ((*layers)[i].is_object())
        for (auto it = (*layers)[i].begin(); it != (*layers)[i].end(); ++it)
          if (!layerKeys.contains(it.key())) found.push_back(fmt::format("layers[{}].{}", i, it.key()));
  return fmt::format("{}", fmt::join(found, ", "));
}

// The recipe of `file`, or nullopt with why it cannot be used in `error`; the JSON it came from
// in `json` (for the keys it does not know).
std::optional<SfxRecipe> readRecipe(const std::filesystem::path& file, std::string& error,
                                    std::optional<nlohmann::json>& json) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  json = detail::parseJson(text.str(), error);
  std::optional<SfxRecipe> recipe;
  if (json) recipe = detail::decodeJson<SfxRecipe>(text.str(), error);
  if (recipe) error = validateRecipe(*recipe);
  if (!recipe || !error.empty()) return std::nullopt;
  return recipe;
}

// The recipe of one file, or nullopt after one log line saying why it cannot be used.
std::optional<SfxRecipe> recipeFromFile(const std::filesystem::path& file) {
  const std::string name = file.stem().string();
  std::string error;
  std::optional<nlohmann::json> json;
  std::optional<SfxRecipe> recipe = readRecipe(file, error, json);
  if (!recipe && error == "cannot be read") {
    log::errorf("Sound recipe {} cannot be read; a silent clip stands in for \"{}\"", file.string(), name);
    return std::nullopt;
  }
  if (!recipe) {
    log::errorf("Sound recipe {} is not valid ({}); a silent clip stands in for \"{}\"", file.string(), error,
                name);
    return std::nullopt;
  }
  if (const std::string unknown = json->is_object() ? unknownKeys(*json) : ""; !unknown.empty())
    log::warnf("Sound recipe {} has fields the synthesiser does not know, ignored: {}", file.string(),
               unknown);
  return recipe;
}

// Nothing hears the null device: a headless run needs only the clips' lengths.
bool onlySilentDevice() { return Audio::initialised() && Audio::backend() == AudioBackendKind::Null; }

// Puts the clip in line for its recipe's samples (one synthesis per recipe in flight).
void request(const std::shared_ptr<AudioClip>& clip, const SfxRecipe& recipe) {
  Library& l = library();
  std::string key = nlohmann::json(recipe).dump();
  if (auto it = l.pending.find(key); it != l.pending.end()) {
    it->second->clips.push_back(clip);
    return;
  }
  auto job = std::make_shared<Job>();
  job->key = key;
  job->recipe = recipe;
  job->clips.push_back(clip);
  l.pending.emplace(std::move(key), job);
  l.worker.submit(std::move(job));
}

ClipRef makeClip(const std::string& name, const SfxRecipe& recipe) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = kSfxSampleRate;
  clip->loopable = recipe.loop;
  clip->unrenderedSamples = sampleCount(recipe);
  if (onlySilentDevice()) {
    library().unrendered[name] = recipe;
  } else {
    clip->synthesising = true;
    library().unrendered.erase(name);
    request(clip, recipe);
  }
  return clip;
}

}  // namespace

int AudioClips::loadRecipes(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (ec) {
    log::errorf("Sound recipes cannot be read from {}: {}; no clips made", folder.string(), ec.message());
    return 0;
  }
  std::sort(files.begin(), files.end());
  int read = 0;
  for (const auto& file : files) {
    const std::string name = file.stem().string();
    if (auto recipe = recipeFromFile(file)) {
      library().clips.erase(name);
      library().standIns.erase(name);
      library().unrendered.erase(name);
      library().recipes[name] = std::move(*recipe);
      ++read;
    } else {
      add(silent(name));
    }
  }
  log::debugf("Sound: {} recipes read from {}", read, folder.string());
  return read;
}

void AudioClips::prepareAll() {
  prefetch();
  Library& l = library();
  for (auto& [name, recipe] : l.recipes) l.clips[name] = makeClip(name, recipe);  // the null device's
  l.recipes.clear();
  finish();
}

void AudioClips::prefetch() {
  if (onlySilentDevice()) return;
  Library& l = library();
  for (auto& [name, recipe] : l.recipes) l.clips[name] = makeClip(name, recipe);
  l.recipes.clear();
  const auto unrendered = l.unrendered;  // makeClip takes each out
  for (const auto& [name, recipe] : unrendered) l.clips[name] = makeClip(name, recipe);
}

void AudioClips::collect() {
  Library& l = library();
  if (l.pending.empty()) return;
  for (const std::shared_ptr<Job>& job : l.worker.takeFinished()) {
    for (const std::shared_ptr<AudioClip>& clip : job->clips) {
      clip->samples = job->samples;
      clip->unrenderedSamples = 0;
      clip->synthesising = false;
    }
    if (auto it = l.pending.find(job->key); it != l.pending.end() && it->second == job) l.pending.erase(it);
  }
}

void AudioClips::finish() {
  library().worker.waitIdle();
  collect();
}

int AudioClips::synthesisCount() { return library().worker.count(); }

std::filesystem::path AudioClips::defaultFolder() { return assets::root() / "sounds"; }

std::string AudioClips::recipeFault(const std::filesystem::path& file) {
  std::string error;
  std::optional<nlohmann::json> json;
  if (readRecipe(file, error, json)) return {};
  return error.empty() ? "is not a valid recipe" : error;
}

ClipRef AudioClips::get(std::string_view name) {
  collect();
  Library& l = library();
  if (auto it = l.clips.find(name); it != l.clips.end()) {
    if (auto u = l.unrendered.find(name); u != l.unrendered.end() && !onlySilentDevice()) {
      const SfxRecipe recipe = u->second;
      it->second = makeClip(it->first, recipe);
    }
    return it->second;
  }
  if (auto it = l.recipes.find(name); it != l.recipes.end()) {
    ClipRef clip = makeClip(it->first, it->second);
    l.recipes.erase(it);
    return l.clips[clip->name] = clip;
  }
  if (auto it = l.standIns.find(name); it != l.standIns.end()) return it->second;
  log::warnf("Sound: there is no clip \"{}\"; a silent one stands in", name);
  return l.standIns[std::string(name)] = silent(std::string(name));
}

bool AudioClips::has(std::string_view name) {
  return library().clips.contains(name) || library().recipes.contains(name);
}

void AudioClips::add(ClipRef clip) {
  if (!clip) return;
  library().standIns.erase(clip->name);
  library().recipes.erase(clip->name);
  library().unrendered.erase(clip->name);
  library().clips[clip->name] = std::move(clip);
}

std::vector<std::string> AudioClips::names() {
  std::vector<std::string> out;
  for (const auto& [name, clip] : library().clips) out.push_back(name);
  for (const auto& [name, recipe] : library().recipes) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

void AudioClips::clear() {
  library().worker.drop();
  // Clips still waiting stay silent rather than wait for ever (and their voices with them).
  for (auto& [key, job] : library().pending)
    for (const std::shared_ptr<AudioClip>& clip : job->clips) clip->synthesising = false;
  library().pending.clear();
  library().recipes.clear();
  library().clips.clear();
  library().standIns.clear();
  library().unrendered.clear();
}

ClipRef AudioClips::silent(std::string name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kSfxSampleRate;
  clip->samples.assign(static_cast<size_t>(kSilentLength * kSfxSampleRate), 0);
  return clip;
}

}  // namespace mb
