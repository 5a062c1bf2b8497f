/*
 * Checks how English labels become Chinese, first on small scenes made for the purpose and then in
 * the real game. TranslationManager fills a table of lower-cased phrases, its built-in rows first
 * and those of a JSON file after them, and on the first frame replaces the text of the labels in
 * its scene. The small tests read the labels, the counters and the log to pin down which phrase
 * wins and what counts as a failure. The last fixture starts whole sessions with translation on
 * and off and scans the texts of the scenes they pass through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "platform/assets.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "screens/TranslationManager.h"
#include "support/engine_fixture.h"
#include "support/play_session.h"
#include "support/temp_dir.h"

namespace {

using mb::LogLevel;

// Gives a test a scene of labels in a chosen order; texts[i] is the label made from labels[i], so
// results can be compared by index.
class TranslationTest : public mb::test::EngineTest {
 protected:
  // A scene holding the manager and the labels, started by one frame.
  TranslationManager* StartScene(const std::vector<std::string>& labels, bool doTranslation = true) {
    // The labels are captured by value because the scene manager keeps this builder beyond the
    // call.
    scenes().registerScene("Labels", [this, labels, doTranslation](mb::SceneManager& s) {
      TranslationManager::Create(s, doTranslation);
      mb::GameObject* canvas = mb::ui::createCanvas(s, "Canvas");
      mb::GameObject* panel = mb::ui::create(s, "Panel", canvas);
      panel->setActive(false);  // hidden panels are translated too
      // The builder runs on each load of the scene, and pointers from an earlier load would refer
      // to labels that are gone.
      texts.clear();
      for (size_t i = 0; i < labels.size(); ++i) {
        // Labels with an odd index go under the hidden panel, so a list of two or more tests
        // visible and inactive labels together.
        mb::GameObject* go = mb::ui::create(s, "Label" + std::to_string(i), i % 2 ? panel : canvas);
        texts.push_back(go->addComponent<mb::Text>());
        texts.back()->setText(labels[i]);
      }
    });
    scenes().loadSceneNow("Labels");
    // Translation happens when the manager starts, which needs this frame; right after the load
    // the labels still read as written.
    frames(1);
    return scenes().findObjectOfType<TranslationManager>();
  }
  // Owned by the scene, and valid until another scene is loaded.
  std::vector<mb::Text*> texts;
};

TEST_F(TranslationTest, TheTableHoldsItsOwnRowsFirstLowerCasedThenTheAuthoredOnes) {
  TranslationManager manager;
  manager.PopulateTraduction();
  const auto& rows = manager.translatedText.rows();
  // Strictly more than the built-in rows, so the phrases file was read and added at least one.
  ASSERT_GT(rows.size(), TranslationManager::kBuiltInRows);
  EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"failed wave", "闯关失败"}));
  EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"enemies killed :", "歼灭敌人:"}));
  EXPECT_EQ(rows[74], (std::pair<std::string, std::string>{"auto", "自动"}));
  EXPECT_EQ(rows[75], (std::pair<std::string, std::string>{"ready", "出击"}));
  for (const auto& [english, chinese] : rows) {
    // Labels are lower-cased before the search, so a row holding a capital could not be found.
    EXPECT_EQ(english, TranslationManager::Lower(english));
    EXPECT_FALSE(chinese.empty()) << english;
  }
}

// The label is lower-cased, the longest phrase it holds is chosen, and each occurrence of it is
// replaced. "Nuke or NUKE" becomes "nuke or nuke" and then "核弹 or 核弹". Table order must not
// decide, or "Start Endless" would lose to a shorter phrase listed earlier.
TEST_F(TranslationTest, ALabelTakesTheLongestPhraseItHolds) {
  struct Case {
    const char* authored;
    const char* shown;
  };
  const Case cases[] = {
      {"Enemies killed : 12", "歼灭敌人: 12"},  // the longer of the two kill phrases
      {"Reach wave X", "达到X关卡"},            // the placeholder letter is carried over
      {"Wave X", "关卡X"},
      {"lvl X", "关卡X"},
      {"Next try in HH:MM:SS", "下一次尝试 HH:MM:SS"},
      {"Start Wave X", "开始第X关卡"},
      // Each holds a shorter phrase the table lists first; the whole label still wins.
      {"Start Endless", "开始无尽模式"},
      {"Hero Upgrade", "英雄升级"},
      {"Reload Speed", "上膛速度"},
      {"Unlock at wave X", "关卡X解锁"},
      {"BOSS", "BOSS"},
      {"AUTO", "自动"},
      {"READY", "出击"},
      // Every occurrence of the phrase goes; what is left stays lower-cased.
      {"Nuke or NUKE", "核弹 or 核弹"},
      {"Speed x2", "速度 x2"},
  };
  std::vector<std::string> labels;
  for (const Case& c : cases) labels.push_back(c.authored);
  TranslationManager* manager = StartScene(labels);
  ASSERT_NE(manager, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(texts[i]->text, cases[i].shown) << cases[i].authored;
  // BOSS counts as a success although its text does not change: what counts is that a phrase was
  // found.
  EXPECT_EQ(manager->translateSucceed, static_cast<int>(std::size(cases)));
  EXPECT_EQ(manager->translateFailed, 0);
  // The totals are logged at Error level, one line for each, and the zero is written out too.
  EXPECT_EQ(logs.count(LogLevel::Error, "Text translated : " + std::to_string(std::size(cases))), 1);
  EXPECT_EQ(logs.count(LogLevel::Error, "Text unable to translate : 0"), 1);
}

// A label without a phrase gets its original text back and not the lower-cased copy used for the
// search. The digits, the Chinese text and the empty string count as failures as well, which makes
// four, yet they log no warning.
TEST_F(TranslationTest, ALabelWithNoPhraseKeepsItsCaseAndCountsAsFailed) {
  TranslationManager* manager = StartScene({"Quartermaster Zed", "12", "歼敌数：0", ""});
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(texts[0]->text, "Quartermaster Zed");
  EXPECT_EQ(texts[1]->text, "12");
  EXPECT_EQ(texts[2]->text, "歼敌数：0");
  EXPECT_EQ(manager->translateFailed, 4);
  EXPECT_EQ(manager->translateSucceed, 0);
  // English left as it was is the warning worth reading; a counter or Chinese is not.
  EXPECT_EQ(logs.count(LogLevel::Warning, "has no chinese traduction"), 1);
  // The warning names the label by its path in the scene, which is how a maintainer finds the text
  // that needs a phrase.
  EXPECT_EQ(logs.count(LogLevel::Warning, "TranslationManager/Canvas/Label0 : Quartermaster Zed has no chinese traduction"),
            1);
}

// The manager still exists in the scene with translation off, but it neither fills its table nor
// sets the instance. The static functions then have to give back their input and report "en".
TEST_F(TranslationTest, WithTranslationOffNothingChangesAndNoInstanceIsSet) {
  EXPECT_EQ(TranslationManager::TryTranslateSpecialStr("WAVE "), "WAVE ");  // no scene at all
  TranslationManager* manager = StartScene({"Start Endless", "Nuke"}, false);
  ASSERT_NE(manager, nullptr);
  // A null instance is what tells the static functions that translation is off, so it must stay
  // null even with a manager in the scene.
  EXPECT_EQ(TranslationManager::instance.get(), nullptr);
  EXPECT_EQ(texts[0]->text, "Start Endless");
  EXPECT_EQ(texts[1]->text, "Nuke");
  EXPECT_EQ(manager->translatedText.size(), 0u);
  EXPECT_EQ(TranslationManager::TryTranslateSpecialStr("WAVE "), "WAVE ");
  EXPECT_STREQ(TranslationManager::Language(), "en");
}

TEST_F(TranslationTest, TheSpecialStringIsTranslatedOnlyExactly) {
  StartScene({"Nuke"});
  ASSERT_NE(TranslationManager::instance.get(), nullptr);
  EXPECT_STREQ(TranslationManager::Language(), "zh");
  EXPECT_EQ(TranslationManager::TryTranslateSpecialStr("WAVE "), "关卡 ");
  // Near misses come back unchanged: no trailing space, another case, one space too many, and
  // nothing at all. Unlike labels, this string is matched without lower-casing.
  for (const char* other : {"WAVE", "wave ", "WAVE  ", ""}) EXPECT_EQ(TranslationManager::TryTranslateSpecialStr(other), other);
  // The scene goes and its manager with it.
  scenes().registerScene("Empty", [](mb::SceneManager& s) { s.create("Nothing"); });
  scenes().loadSceneNow("Empty");
  // The instance must empty itself when its manager goes with the scene; a pointer left behind
  // would be used by the next call.
  EXPECT_EQ(TranslationManager::instance.get(), nullptr);
  EXPECT_EQ(TranslationManager::TryTranslateSpecialStr("WAVE "), "WAVE ");
}

// A file that is missing or is not a list adds nothing, while a bad row inside a list costs just
// that row. In "a row without Chinese", row 0 is refused and row 1 still gets in, so one row is
// added and one error is logged.
TEST_F(TranslationTest, ABadPhrasesFileLeavesTheBuiltInRowsWithOneLineEach) {
  mb::test::TempDir dir;
  struct Case {
    const char* name;
    const char* text;  // null: no file
    // Good rows that survive from the file; the built-in ones are added when comparing.
    size_t rows;       // beyond the built-in ones
    const char* logged;
  };
  const Case cases[] = {
      {"missing", nullptr, 0, "Asset missing"},
      {"not JSON", "[{\"en\": ", 0, "not a JSON list of phrases"},
      {"an object", "{\"en\": \"Shop\", \"zh\": \"商店\"}", 0, "not a JSON list of phrases"},
      {"a row without Chinese", "[{\"en\": \"Shop\"}, {\"en\": \"Back\", \"zh\": \"返回\"}]", 1, "row 0 needs"},
      {"a row of numbers", "[{\"en\": 3, \"zh\": 4}, {\"en\": \"Back\", \"zh\": \"返回\"}]", 1, "row 0 needs"},
      {"an empty phrase", "[{\"en\": \"\", \"zh\": \"空\"}]", 0, "row 0 needs"},
      {"a repeated phrase", "[{\"en\": \"Shop\", \"zh\": \"商店\"}, {\"en\": \"SHOP\", \"zh\": \"店\"}]", 1,
       "row 1 repeats the phrase \"SHOP\""},
      {"a built-in phrase again", "[{\"en\": \"Nuke\", \"zh\": \"炸弹\"}]", 0, "row 0 repeats"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop variable is a reference into the array, so its distance from the start is the index
    // of the case. A name per case keeps the missing file truly missing.
    const std::string file = std::string("phrases-") + std::to_string(&c - cases) + ".json";
    if (c.text) std::ofstream(dir.path() / file) << c.text;
    // The root is global, so it is put back straight after the table is filled; later tests read
    // the real assets.
    mb::assets::setRoot(dir.path());
    // The counts below are for this case alone, and several cases log the same text.
    logs.clear();
    TranslationManager manager;
    manager.PopulateTraduction(file);
    mb::assets::resetRoot();
    EXPECT_EQ(manager.translatedText.size(), TranslationManager::kBuiltInRows + c.rows);
    EXPECT_EQ(logs.count(LogLevel::Error, c.logged), 1) << c.logged;
    // The built-in rows go in first and a repeat is refused, so the last case cannot replace "核弹"
    // with "炸弹".
    EXPECT_EQ(manager.translatedText.rows()[42].second, "核弹");  // "nuke" keeps its own text
  }
}

// The real game, as a player starts it.
class TranslatedGameTest : public ::testing::Test {
 protected:
  // Every text of the scene as it stands, inactive ones included.
  static std::vector<std::string> Texts(mb::test::PlaySession& play) {
    std::vector<std::string> out;
    for (mb::Text* t : play.session().engine().scenes().findObjectsOfType<mb::Text>(true)) out.push_back(t->text);
    return out;
  }
  // Two ASCII letters side by side make a word, so "X" and "x2" pass as Chinese labels may hold
  // them. The casts are needed because isalpha is undefined for negative values, which the bytes
  // of Chinese text can be where char is signed.
  static bool HoldsEnglishWord(const std::string& text) {
    for (size_t i = 1; i < text.size(); ++i)
      if (std::isalpha(static_cast<unsigned char>(text[i - 1])) && std::isalpha(static_cast<unsigned char>(text[i])))
        return true;
    return false;
  }
  // Bytes that continue a UTF-8 character lie between 0x80 and 0xBF, so they cannot be taken for a
  // lead byte. The full-width colon starts with 0xEF and does not count as Chinese.
  static bool HoldsChinese(const std::string& text) {
    for (unsigned char c : text)
      if (c >= 0xE4 && c <= 0xE9) return true;  // the lead byte of a CJK ideograph
    return false;
  }
  // Both tests share the same settings apart from the translate switch, so a difference in their
  // labels comes from that switch.
  static mb::app::SessionConfig Config(const std::filesystem::path& dir, bool translate) {
    mb::app::SessionConfig config{dir, 7, true};
    config.services.translate = translate;
    return config;
  }
  mb::test::TempDir dir;
};

TEST_F(TranslatedGameTest, EveryLabelOfEverySceneIsShownInChinese) {
  mb::test::storeReturningPlayer(dir.path(), 12);
  mb::test::storeInts(dir.path(), {{"CurrentTreasureKeyNumber", 3}});  // the way into the treasure room
  mb::test::PlaySession play(Config(dir.path(), true));
  // One frame is short enough to find the loading scene still up.
  nlohmann::json s = play.state("frames 1\n");
  EXPECT_EQ(s["language"], "zh");
  auto check = [&](const char* scene) {
    SCOPED_TRACE(scene);
    const std::vector<std::string> texts = Texts(play);
    // Guards against a scan that passes because it found next to nothing.
    EXPECT_GT(texts.size(), 5u);
    for (const std::string& t : texts) {
      // BOSS is its own translation; the key legend names keys as their caps read.
      if (t != "BOSS" && t.rfind("快捷键", 0) != 0) {
        EXPECT_FALSE(HoldsEnglishWord(t)) << "left in English: " << t;
      }
    }
  };
  check("Loading");
  s = play.state("wait 2\n");
  ASSERT_EQ(s["scene"], "Game");
  EXPECT_EQ(s["language"], "zh");
  check("Game");
  // The fight's own labels, the result screens' and the pop-ups' are in the scene from the start.
  const std::vector<std::string> texts = Texts(play);
  // The scan shows that no English is left; this shows that the expected labels are really there.
  // Texts includes inactive objects, so the result screens are found before a fight has ended.
  for (const char* label : {"开始", "招募士兵", "英雄升级", "闯关失败", "歼灭敌人:", "关卡完成", "核弹来袭！", "设置"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  // The stored keys open the chest room, and with ads unavailable no ad comes up on the way.
  s = play.state("ads unavailable\nclick chest-room\nwait 1\n");
  ASSERT_EQ(s["scene"], "TreasureRoom");
  EXPECT_EQ(s["language"], "zh");
  check("TreasureRoom");
}

TEST_F(TranslatedGameTest, WithTranslationOffTheScreensReadAsAuthored) {
  mb::test::storeReturningPlayer(dir.path(), 12);
  mb::test::PlaySession play(Config(dir.path(), false));
  nlohmann::json s = play.state("wait 2\n");
  ASSERT_EQ(s["scene"], "Game");
  EXPECT_EQ(s["language"], "en");
  const std::vector<std::string> texts = Texts(play);
  // Authored forms of labels the Chinese test looks for, spelled with their original capitals.
  for (const char* label : {"Start", "Recruit", "Hero Upgrade", "Failed Wave", "Enemies killed :", "Nuke Incoming!"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  // No authored label waits in Chinese; what holds Chinese is written by the game as it runs.
  for (const std::string& t : texts) {
    // A text wholly in Chinese is allowed, since the game writes some itself. One that mixes both
    // would mean that a phrase was replaced with translation off.
    if (HoldsChinese(t) && HoldsEnglishWord(t)) ADD_FAILURE() << "half and half: " << t;
  }
}

}  // namespace
