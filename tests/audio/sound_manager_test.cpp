// The game's sound player: every sound name plays a recipe of its own that neither clips nor
// drowns the others, the effects switch silences effects at once, and the ambience follows the
// world shown and its own switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "platform/audio.h"
#include "platform/audio_backend.h"
#include "settings/SoundManager.h"
#include "settings/UserConfig.h"
#include "support/engine_fixture.h"

namespace {

using mb::AudioClips;

// Each test gets a manager on the null device, where plays are timed and counted but clips have no
// samples, so nothing here may look at the sound itself.
class SoundManagerTest : public mb::test::EngineTest {
 protected:
  void SetUp() override {
    mb::Audio::initialise(mb::AudioBackendKind::Null);
    AudioClips::loadRecipes(AudioClips::defaultFolder());
    sound = scenes().create("SoundManager")->addComponent<SoundManager>();
    frames(1);
  }
  void TearDown() override {
    AudioClips::clear();
    mb::Audio::shutdown();
  }
  SoundManager* sound = nullptr;
};

// Root mean square of the samples, in decibels below full scale.
double LoudnessDb(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  const double rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(samples.size(), 1)));
  // The floor of 1 keeps log10 away from zero: silence, or an empty vector, gives 20 * log10(1 /
  // 32768), about -90.3 dB. An rms of 3277 gives -20 dB.
  return 20.0 * std::log10(std::max(rms, 1.0) / 32768.0);
}

TEST_F(SoundManagerTest, EveryNameHasARecipeOfItsOwn) {
  std::set<std::string_view> recipes;
  for (const auto& [name, recipe] : SoundManager::Names()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_TRUE(AudioClips::has(recipe)) << recipe;
    recipes.insert(recipe);
  }
  for (int world = 0; world < 8; ++world) {
    const SoundManager::soundWorld w = SoundManager::AmbientFor(world);
    EXPECT_TRUE(AudioClips::has(w.AmbientClip)) << world;
    EXPECT_GT(w.volume, 0.f);
    EXPECT_LT(w.volume, 0.6f) << "a bed under the effects";
  }
  // The named sounds of the interface and the fight each sound like themselves.
  for (const char* a : {"OpenPanel", "CommonButton", "switchEndless", "PickUpUnit", "DropUnit", "SellUnit",
                        "UpgradeHero", "HeroReload", "HeroNoBullets", "nukeLaunch", "LaunchWave", "ShotGun",
                        "ShotTank", "ShotFlameThrower", "ShotRayGun", "ShotDrone"}) {
    SCOPED_TRACE(a);
    EXPECT_TRUE(SoundManager::Knows(a));
    // Only the clip's name is compared, which it has on the null device too; a known name that
    // ends up on click fails here.
    EXPECT_NE(SoundManager::ClipFor(a)->name, "click") << "no stand-in";
  }
}

// A plain TEST without the fixture, which would open the null device and leave the clips with no
// samples to measure.
TEST(SoundRecipesTest, RenderedEachPeaksBelowFullScaleAndSitsInOneBandOfLoudness) {
  // So that none clips, and none is lost under or towers over the others.
  AudioClips::clear();
  AudioClips::loadRecipes(AudioClips::defaultFolder());
  AudioClips::prepareAll();
  std::set<std::string_view> recipes;
  for (const auto& entry : SoundManager::Names()) recipes.insert(entry.second);
  ASSERT_GT(recipes.size(), 30u);
  for (std::string_view name : recipes) {
    SCOPED_TRACE(std::string(name));
    // The ClipRef is gone at the end of this statement, so the reference relies on the library to
    // keep the clip until clear().
    const std::vector<int16_t>& samples = AudioClips::get(name)->samples;
    ASSERT_FALSE(samples.empty());
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32000) << "clips";
    const double db = LoudnessDb(samples);
    // Setting MB_PRINT_LOUDNESS in the environment prints each recipe's peak and loudness, for use
    // when a recipe or the band is changed.
    if (std::getenv("MB_PRINT_LOUDNESS")) std::printf("LOUD %s %d %.1f\n", std::string(name).c_str(), peak, db);
    // The band runs from an rms of about 2070 to one of about 11630.
    EXPECT_GT(db, -24.0) << "too quiet";
    EXPECT_LT(db, -9.0) << "too loud";
  }
  AudioClips::clear();
}

TEST_F(SoundManagerTest, WithEffectsOffNothingPlaysButTheAmbienceStillStarts) {
  UserConfig::SetSoundFX(false);
  const long before = mb::Audio::startedCount();
  sound->PlaySound("BuyUnit");
  sound->PlayCoinSound();
  sound->PlayAudioDeathEnemy();
  SoundManager::Play("Error");
  EXPECT_EQ(sound->effectsPlayed(), 0);
  EXPECT_EQ(mb::Audio::startedCount(), before);
  sound->PlayAmbientWorld(0);
  EXPECT_TRUE(sound->AmbientPlaying()) << "the ambience has its own switch";
  UserConfig::SetSoundFX(true);
  sound->PlaySound("BuyUnit");
  EXPECT_EQ(sound->effectsPlayed(), 1);
  EXPECT_EQ(sound->lastSound(), "BuyUnit");
  // The ambience accounts for one start, so the count must pass before + 1 to show the purchase
  // sound as well.
  EXPECT_GT(mb::Audio::startedCount(), before + 1);
}

TEST_F(SoundManagerTest, OneShotsPlayOnClonesOfTheTemplateThatGoWhenTheirClipEnds) {
  sound->emitterTemplate->setPitch(1.1f);
  sound->PlaySound("BuyUnit", 0.5f);
  sound->PlaySound("BuyUnit", 0.8f);
  sound->PlayCoinSound();
  ASSERT_EQ(sound->ClonesPlaying(), 3) << "any number overlap, each on its own emitter";
  std::vector<float> volumes, pitches;
  float clip = 0.f;  // the purchase sound's length
  for (mb::Transform* child : sound->transform().children()) {
    if (child->gameObject().name() != "OneShot") continue;
    const mb::AudioSource* clone = child->gameObject().getComponent<mb::AudioSource>();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->isPlaying());
    volumes.push_back(clone->volume());
    pitches.push_back(clone->pitch());
    // The children come in the order they were made, as the expected volumes below show, so the
    // first clone is a purchase sound and not the coin.
    if (clip == 0.f) clip = clone->clipLength();
  }
  EXPECT_EQ(volumes, (std::vector<float>{0.5f, 0.8f, SoundManager::kTemplateVolume}));
  EXPECT_EQ(pitches, (std::vector<float>(3, 1.1f))) << "the template's settings carry over";
  // The coin is cut short; the others last as long as their clip.
  ASSERT_GT(clip, 0.f);
  ASSERT_GT(clip, SoundManager::kCoinSoundSeconds + 0.05f) << "a purchase sound longer than the coin's cut";
  // Just past the coin's cut: its clone has gone, while the two purchase clones are still playing.
  seconds(SoundManager::kCoinSoundSeconds + 0.03);
  EXPECT_EQ(sound->ClonesPlaying(), 2);
  seconds(5.0);
  EXPECT_EQ(sound->ClonesPlaying(), 0);
  EXPECT_FALSE(sound->emitterTemplate->gameObject().activeSelf()) << "the template itself never plays";

  logs.clear();
  sound->PlaySound("", 1.f);
  EXPECT_EQ(logs.count("No clip"), 1);
  EXPECT_EQ(sound->ClonesPlaying(), 0);
  UserConfig::SetSoundFX(false);
  sound->PlaySound("BuyUnit");
  sound->PlayCoinSound();
  EXPECT_EQ(sound->ClonesPlaying(), 0);
  // The setting is static and not the fixture's, so it is put back for the tests that follow.
  UserConfig::SetSoundFX(true);
}

TEST_F(SoundManagerTest, EnemyFallsDrawAmongTheirSounds) {
  std::set<std::string> heard;
  // If the three sounds are equally likely, 40 draws miss one of them with a chance of about 3 in
  // 10 million. Comparing whole sets also rules out a fourth sound.
  for (int i = 0; i < 40; ++i) {
    sound->PlayAudioDeathEnemy();
    heard.insert(sound->lastSound());
  }
  EXPECT_EQ(heard, (std::set<std::string>{"EnemyDie1", "EnemyDie2", "EnemyDie3"}));
}

TEST_F(SoundManagerTest, TheAmbienceFollowsTheWorldAndItsSwitchAtOnce) {
  sound->PlayAmbientWorld(0);
  ASSERT_TRUE(sound->AmbientPlaying());
  seconds(2.0);
  // Another world: its loop fades in while the first fades out, then plays alone.
  sound->PlayAmbientWorld(3);
  // Inside the crossfade, which must last longer than 0.7 s and be over by the second look, 2.2 s
  // after the change.
  seconds(0.7);
  int playing = 0;
  std::set<std::string> clips;
  // The ambience plays on the manager's own object, while one-shots play on child objects, so the
  // loops found here are the beds.
  for (mb::AudioSource* s : sound->gameObject().getComponents<mb::AudioSource>())
    if (s->isPlaying() && s->loop()) {
      ++playing;
      clips.insert(s->clip()->name);
    }
  EXPECT_EQ(playing, 2) << "crossfading";
  EXPECT_EQ(clips, (std::set<std::string>{"ambient_desert", "ambient_snow"}));
  seconds(1.5);
  playing = 0;
  for (mb::AudioSource* s : sound->gameObject().getComponents<mb::AudioSource>())
    if (s->isPlaying() && s->loop()) {
      ++playing;
      EXPECT_EQ(s->clip()->name, "ambient_snow");
      // The bed reaches its world's volume only at the end of the fade in, so this also shows that
      // the fade has finished.
      EXPECT_NEAR(s->volume(), SoundManager::AmbientFor(3).volume, 1e-3f);
    }
  EXPECT_EQ(playing, 1);

  // The switch: off stops it at once and keeps it off at a change of world; on starts it again
  // where it is, without waiting for a world.
  UserConfig::SetAmbiantSound(false);
  sound->StopAmbient();
  // No frame has passed since the stop, so the bed is cut rather than faded.
  EXPECT_FALSE(sound->AmbientPlaying());
  // Nothing starts, but the world is remembered: StartAmbient() below plays ambient_meadow, the
  // bed of world 4, and not ambient_snow from world 3.
  sound->PlayAmbientWorld(4);
  EXPECT_FALSE(sound->AmbientPlaying());
  UserConfig::SetAmbiantSound(true);
  sound->StartAmbient();
  EXPECT_TRUE(sound->AmbientPlaying());
  for (mb::AudioSource* s : sound->gameObject().getComponents<mb::AudioSource>()) {
    if (s->isPlaying() && s->loop()) {
      EXPECT_EQ(s->clip()->name, "ambient_meadow");
    }
  }
}

TEST_F(SoundManagerTest, TheTablesKeepTheFirstEntryOfAKindAndSayTheSecondOnce) {
  SoundManager* fresh = nullptr;
  {
    // The extra entries must be in the lists before the component builds its tables from them, so
    // it is made inside a build scope and started by the frame after it.
    mb::SceneManager::BuildScope scope(scenes());
    fresh = scenes().create("Tables")->addComponent<SoundManager>();
    // Rifle already has an entry, ShotRifle, so this one is a duplicate that must lose.
    fresh->listSoundShotUnit.push_back({UnitEnum::Rifle, "ShotTank"});
    fresh->listSoundBOSS.push_back({"Helico", {}});
  }
  frames(1);
  EXPECT_EQ(fresh->ShotSound(UnitEnum::Rifle), "ShotRifle");
  EXPECT_EQ(logs.count("Already in dico Sound Shot : "), 1);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Already in dico Sound BOSS : Helico"), 1);
  EXPECT_EQ(fresh->ShotSound(UnitEnum::NONE), "") << "no shot for no kind";
}

TEST_F(SoundManagerTest, ShotsVaryTheirPitchAndLoopsFollowTheEffectsSwitch) {
  auto* gun = scenes().create("Gun")->addComponent<mb::AudioSource>();
  std::set<float> pitches;
  for (int i = 0; i < 6; ++i) {
    sound->PlaySoundShot(UnitEnum::Rifle, gun);
    EXPECT_GE(gun->pitch(), 0.8f);
    EXPECT_LE(gun->pitch(), 1.2f);
    pitches.insert(gun->pitch());
  }
  EXPECT_GT(pitches.size(), 1u) << "two shots, two pitches";
  EXPECT_EQ(sound->lastSound(), "ShotRifle");

  // A boss's engine loops on its own emitter, and its end plays once; with effects off, neither.
  auto* engineNoise = scenes().create("Boss")->addComponent<mb::AudioSource>();
  sound->PlayBossSound("Tank", SoundManager::typeActionBoss::hovering, engineNoise);
  EXPECT_TRUE(engineNoise->isPlaying());
  EXPECT_TRUE(engineNoise->loop());
  EXPECT_EQ(sound->lastSound(), "BossTankhovering");
  // Stopped by hand, so that silence below means the call with effects off started nothing.
  engineNoise->stop();
  UserConfig::SetSoundFX(false);
  sound->PlayBossSound("Tank", SoundManager::typeActionBoss::hovering, engineNoise);
  sound->PlayLoop("ShotFlameThrower", gun);
  EXPECT_FALSE(engineNoise->isPlaying());
  EXPECT_FALSE(gun->isPlaying());
  UserConfig::SetSoundFX(true);
  // The effects are on again, so the switch has no part in what this unknown boss logs.
  sound->PlayBossSound("Zeppelin", SoundManager::typeActionBoss::explose, engineNoise);
  EXPECT_EQ(logs.count(mb::LogLevel::Error, "Dico no sound BOSS for : Zeppelin"), 1);
}

}  // namespace
