/*
 * Replaces English UI texts with Chinese ones by searching each text for known phrases. Start
 * fills the phrase table, built-in rows first and then a JSON file, and walks the scene's objects
 * once, rewriting each text that holds a phrase. Matching works on lower-cased text, and the
 * longest phrase found wins. The static queries at the end go through the shared instance, which a
 * manager sets only when it starts with its switch on.
 */
#include "screens/TranslationManager.h"

#include <array>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {

// The row count is fixed by kBuiltInRows and must be kept equal to the list: too many rows do not
// compile, while too few leave null pointers that Add cannot take.
struct Row {
  const char* english;
  const char* chinese;
};

// The game's own rows. The order decides between phrases of the same length.
constexpr std::array<Row, TranslationManager::kBuiltInRows> kRows{{
    {"Failed Wave", "闯关失败"},
    {"Enemies killed :", "歼灭敌人:"},
    {"Enemies killed", "歼灭敌人"},
    {"Tap anywhere to shoot with your hero unit", "点击屏幕任意位置，英雄就会开火！"},
    {"Click here to buy new units for your army", "点击这里购买士兵"},
    {"Your army will shoot automatically when enemies are in range", "敌人进入射程，士兵就会自动射击！"},
    {"Merge identical units to make them stronger", "拖动相同的士兵合并升级"},
    {"You have unlocked endless mode", "无尽模式已解锁\n挑战最高纪录！"},
    {"Endless", "无尽"},
    {"Random unit", "随机士兵"},
    {"Next world", "下一个世界"},
    {"Reach wave X", "达到X关卡"},
    {"New Unit Unlocked : Pistol", "解锁新士兵：手枪兵"},
    {"New unit unlocked : Grenade", "解锁新士兵：掷弹兵"},
    {"New Unit Unlocked : Sniper", "解锁新士兵：狙击手"},
    {"New unit unlocked : Rifle", "解锁新士兵：步枪兵"},
    {"New unit unlocked Rocket Launcher", "解锁新士兵：火箭兵"},
    {"New unit unlocked : Tank", "解锁新士兵：坦克"},
    {"New unit unlocked : Sniper Expert", "解锁新士兵：狙击专家"},
    {"New Unit Unlocked : Sharpshooter", "解锁新士兵：神枪手"},
    {"New unit unlocked : Flame Thrower", "解锁新士兵：喷火兵"},
    {"New unit unlocked : Rail Gun", "解锁新士兵：电磁炮"},
    {"New unit unlocked : Spy", "解锁新士兵：间谍"},
    {"Explosives hit multiple enemies", "爆炸能同时击中多个敌人"},
    {"Bullets go through enemies", "子弹能穿透敌人"},
    {"Power", "火力"},
    {"Range", "射程"},
    {"Speed", "速度"},
    {"Pistol", "手枪"},
    {"Recruit", "招募士兵"},
    {"Start Wave X", "开始第X关卡"},
    {"Start", "开始"},
    {"Wave X", "关卡X"},
    {"Wave complete", "关卡完成"},
    {"Not enough cash", "金币不足！"},
    {"Reloading", "换弹中！"},
    {"Free unit", "免费士兵"},
    {"Recruit free unit", "免费招募士兵"},
    {"Unlock at wave X", "关卡X解锁"},
    {"Settings", "设置"},
    {"lvl X", "关卡X"},
    {"Use the nuke", "点击核弹，消灭全部敌人！"},
    {"Nuke", "核弹"},
    {"Let's upgrade your hero", "英雄升级已解锁，强化英雄！"},
    {"hero", "英雄"},
    {"Hero Upgrade", "英雄升级"},
    {"Damage", "伤害"},
    {"Reload Speed", "上膛速度"},
    {"Bullet Capacity", "弹匣容量"},
    {"Best Run", "最佳战绩"},
    {"X Kills", "X 击杀"},
    {"Kills", "击杀"},
    {"Start Endless", "开始无尽模式"},
    {"New Best", "新纪录！"},
    {"Best!", "最高纪录！"},
    {"Retry Now", "重新挑战"},
    {"Next try in HH:MM:SS", "下一次尝试 HH:MM:SS"},
    {"Next try in", "下一次尝试"},
    {"Roster full", "没有空位了"},
    {"Promoted", "升级！"},
    {"BOSS", "BOSS"},
    {"New World Unlocked", "新世界解锁！"},
    {"Twin Bridges", "双子桥"},
    {"Desert Operation", "沙漠行动"},
    {"Warzone", "战区"},
    {"Snowy Planes", "雪原"},
    {"Paradise Island", "天堂岛"},
    {"The Volcano", "火山"},
    {"Misty Bridge", "迷雾之桥"},
    {"Spring Lakes", "春之湖"},
    {"Difficulty", "难度"},
    {"Enter", "出发！"},
    {"Damage over time", "持续伤害"},
    {"Spawn a Turret", "召唤炮塔"},
    {"AUTO", "自动"},
    {"READY", "出击"},
}};

// Tests plain ASCII ranges, so the bytes of a Chinese character in UTF-8, which all lie above 127,
// never count as letters.
bool IsLatinLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Two Latin letters in a row: the text holds an English word, which the player would see
// untranslated. Counters, times, "×2" and texts code wrote in Chinese hold none.
bool HoldsEnglishWord(std::string_view text) {
  // Starting at 1 keeps text[i - 1] in range, and an empty or one-character text gives false.
  for (size_t i = 1; i < text.size(); ++i)
    if (IsLatinLetter(text[i - 1]) && IsLatinLetter(text[i])) return true;
  return false;
}

// Replaces every occurrence of `phrase` in `text`.
std::string ReplaceAll(std::string text, const std::string& phrase, const std::string& by) {
  // The search resumes after the inserted text, so a replacement that holds the phrase itself is
  // not replaced again. The phrase must not be empty, since find would then match forever; Add
  // keeps such phrases out of the table.
  for (size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at + by.size()))
    text.replace(at, phrase.size(), by);
  return text;
}

}  // namespace

// Stores the phrase in lower case, the form Match expects, and returns false for an empty phrase
// or one already present. The first entry wins, and "START" counts as a repeat of "Start".
bool TranslationManager::PhraseTable::Add(std::string_view english, std::string chinese) {
  std::string phrase = Lower(english);
  if (phrase.empty()) return false;
  for (const auto& row : rows_)
    if (row.first == phrase) return false;
  rows_.emplace_back(std::move(phrase), std::move(chinese));
  return true;
}

// Finds the longest phrase contained anywhere in the text, which must already be lower case; null
// when there is none. For "recruit free unit" the best goes from "recruit" (7) to "free unit" (9)
// to the whole phrase (17). The strict comparison leaves the earlier row in place on equal
// lengths. The result points into rows_, so don't keep it across an Add or a clear.
const std::pair<std::string, std::string>* TranslationManager::PhraseTable::Match(std::string_view lowerText) const {
  // The table lists some short phrases before the longer ones that hold them ("endless"
  // before "start endless"); taking the first in order would leave half a label in English.
  const std::pair<std::string, std::string>* best = nullptr;
  for (const auto& row : rows_)
    if ((!best || row.first.size() > best->first.size()) && lowerText.find(row.first) != std::string_view::npos)
      best = &row;
  return best;
}

// Changes only A to Z, so UTF-8 text keeps its bytes and its length.
std::string TranslationManager::Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The component is made even with translation off, so that Language can find it and read the
// switch.
TranslationManager* TranslationManager::Create(mb::SceneManager& scenes, bool doTranslation) {
  mb::SceneManager::BuildScope scope(scenes);
  TranslationManager* manager = scenes.create("TranslationManager")->addComponent<TranslationManager>();
  manager->doTranslation = doTranslation;
  return manager;
}

// Clearing first makes a repeated call rebuild the table rather than report every row as a repeat.
// The built-in rows go in before the file, so the file can add phrases but not override them, and
// an unreadable file still leaves the built-in ones.
void TranslationManager::PopulateTraduction(std::string_view phrasesFile) {
  translatedText.clear();
  for (const Row& row : kRows) translatedText.Add(row.english, row.chinese);

  const std::optional<std::string> text = mb::assets::read(phrasesFile);
  if (!text) return;  // logged by the reader
  std::string error;
  const std::optional<nlohmann::json> parsed = mb::detail::parseJson(*text, error);
  if (!parsed || !parsed->is_array()) {
    mb::log::errorf("Translations {}: not a JSON list of phrases ({}); only the built-in phrases are used",
                    phrasesFile, parsed ? "another kind of value" : error);
    return;
  }
  for (size_t i = 0; i < parsed->size(); ++i) {
    const nlohmann::json& row = (*parsed)[i];
    // The order of the tests matters: a key is read only once contains has confirmed it, because
    // indexing a const JSON object with a missing key is undefined. An empty "zh" is accepted and
    // removes the phrase from the text.
    const bool wellFormed = row.is_object() && row.contains("en") && row["en"].is_string() && row.contains("zh") &&
                            row["zh"].is_string() && !row["en"].get<std::string>().empty();
    if (!wellFormed) {
      mb::log::errorf("Translations {}: row {} needs a non-empty \"en\" and a \"zh\" text; left out", phrasesFile, i);
      continue;
    }
    const std::string english = row["en"].get<std::string>();
    // Empty phrases were filtered out above, so false here can only mean a repeat, either of an
    // earlier row in the file or of a built-in one.
    if (!translatedText.Add(english, row["zh"].get<std::string>()))
      mb::log::errorf("Translations {}: row {} repeats the phrase \"{}\"; the first one is kept", phrasesFile, i,
                      english);
  }
}

// With the switch off the manager does not become the instance, and texts stay as they are. The
// table has to be filled before the walk, which looks up every text in it.
void TranslationManager::Start() {
  if (!doTranslation) return;
  instance = this;
  PopulateTraduction();
  TranslateAllTextInScene(gameObject().scenes());
  mb::log::error("Text unable to translate : " + std::to_string(translateFailed));
  mb::log::error("Text translated : " + std::to_string(translateSucceed));
}

// Clears the instance only if it is still this manager, so destroying an old one does not drop
// another that has since taken its place.
void TranslationManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

// The path serves only the log lines; it starts with the manager's own object name, as in
// "TranslationManager/Canvas/Title".
void TranslationManager::TranslateAllTextInScene(mb::SceneManager& scene) {
  for (mb::GameObject* root : scene.rootObjects())
    TranslateTextRecursive(*root, gameObject().name() + "/" + root->name());
}

// Handles an object before its children, depth first, with no test here for whether it is active.
// Texts set after this walk are not revisited.
void TranslationManager::TranslateTextRecursive(mb::GameObject& object, const std::string& path) {
  TranslateText(object, path);
  // The children as they stand now: translating a text never adds or removes objects.
  const std::vector<mb::Transform*> children = object.transform().children();
  for (mb::Transform* child : children)
    TranslateTextRecursive(child->gameObject(), path + "/" + child->gameObject().name());
}

// An object may carry several texts, and each is counted separately. The special font, when set,
// goes on every text, including those that find no phrase.
void TranslationManager::TranslateText(mb::GameObject& object, const std::string& path) {
  for (mb::Text* text : object.getComponents<mb::Text>()) {
    if (specialTraductionFont) text->font = specialTraductionFont;
    if (TranslateOne(*text, path)) {
      ++translateSucceed;
    } else {
      ++translateFailed;
    }
  }
}

bool TranslationManager::TranslateOne(mb::Text& text, const std::string& path) {
  const std::string lower = Lower(text.text);
  const auto* row = translatedText.Match(lower);
  if (!row) {
    // Only an English word left as it was is worth a warning; a number or a text already
    // in Chinese is counted all the same.
    const std::string line = path + " : " + text.text + " has no chinese traduction";
    if (HoldsEnglishWord(text.text)) {
      mb::log::warn(line);
    } else {
      mb::log::debug(line);
    }
    return false;
  }
  // Works on the lower-cased copy, since the stored phrase is lower case: "Enemies killed : 5"
  // becomes "歼灭敌人: 5". Only the one matched phrase is replaced, and any letters around it stay
  // lower case.
  text.setText(ReplaceAll(lower, row->first, row->second));
  mb::log::debug(path + " : " + text.text + " is OKAY");
  return true;
}

// Compares exactly, capitals and trailing space included, without using the phrase table. Any
// other string, or any call before a translating manager has started, gets its input back.
std::string TranslationManager::TryTranslateSpecialStr(const std::string& str) {
  const TranslationManager* manager = instance.get();
  if (!manager || !manager->doTranslation) return str;
  return str == "WAVE " ? "关卡 " : str;
}

// Returns "en" when there is no engine or no manager. A manager with the switch off is never the
// instance, so in that case the scene is searched again on each call.
const char* TranslationManager::Language() {
  const TranslationManager* manager = instance.get();
  // Before the scene's first frame the manager has not started yet: its switch says.
  if (!manager && mb::Engine::exists()) manager = mb::Engine::get().scenes().findObjectOfType<TranslationManager>(true);
  return manager && manager->doTranslation ? "zh" : "en";
}
