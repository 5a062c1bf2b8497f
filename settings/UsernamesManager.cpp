/*
 * Keeps the player's name in the preference store and deals out short names for computer
 * opponents. Create() puts the list's text on a new component, Awake() claims the single instance
 * and splits the text, and RandomBotUsername() then draws from the result. The player's name needs
 * no instance, as its functions are static.
 */
#include "settings/UsernamesManager.h"

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/utf8.h"

namespace {

// Length is counted in decoded characters, not bytes: "Zoé" takes 4 bytes in UTF-8 but counts as
// 3.
size_t Characters(const std::string& name) { return mb::decodeUtf8(name).size(); }

}  // namespace

std::string UsernamesManager::PlayerUsername() {
  std::string name = mb::PlayerPrefs::GetString(playerUsername_saveKey, "");
  // The first read of an unset name stores the default, so this getter can also fire
  // onPlayerUsernameChange.
  if (name.empty()) {
    SetPlayerUsername("");
    name = mb::PlayerPrefs::GetString(playerUsername_saveKey, "");
  }
  return name;
}

void UsernamesManager::SetPlayerUsername(std::string_view name) {
  // Stored before the event fires, so a listener that calls PlayerUsername() gets the new name.
  mb::PlayerPrefs::SetString(playerUsername_saveKey, name.empty() ? GenerateDefaultUsername() : std::string(name));
  onPlayerUsernameChange.invoke();
}

UsernamesManager* UsernamesManager::Create(mb::SceneManager& scenes, std::string_view listFile) {
  // Awake() splits botsUsernames, so the text has to be assigned before it runs, within this
  // scope.
  mb::SceneManager::BuildScope scope(scenes);
  UsernamesManager* manager = scenes.create("UsernamesManager")->addComponent<UsernamesManager>();
  std::string text = mb::assets::read(listFile).value_or("");
  // A text file's last line end closes its last name; it does not open an empty one.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  manager->botsUsernames = std::move(text);
  return manager;
}

void UsernamesManager::Awake() {
  if (instance && instance.get() != this) {
    mb::log::warn("A singleton can only be instantiated once!");
    gameObject().scenes().destroy(&gameObject());
    return;
  }
  instance = this;
  LoadBotsUsernames();
}

void UsernamesManager::OnDestroy() {
  // A rejected duplicate is destroyed too, and must not clear the reference to the manager in use.
  if (instance.get() == this) instance = nullptr;
}

void UsernamesManager::LoadBotsUsernames() {
  botsUsernamesList.clear();
  if (botsUsernames.empty()) return;
  std::string name;
  // Two separators in a row yield an empty name: "A\tB\n\nC" becomes "A", "B", "" and "C".
  for (char c : botsUsernames) {
    if (c == '\t' || c == '\n') {
      botsUsernamesList.push_back(std::move(name));
      name.clear();
    } else {
      name += c;
    }
  }
  // No separator follows the last name, so it is added after the loop.
  botsUsernamesList.push_back(std::move(name));
}

std::string UsernamesManager::RandomBotUsername() const {
  if (botsUsernamesList.empty()) return {};
  mb::Random& random = engine().random();
  const int count = static_cast<int>(botsUsernamesList.size());
  // A name that is too long costs another draw, so one call can advance the engine's generator up
  // to kMaxDraws times.
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const std::string& name = botsUsernamesList[static_cast<size_t>(random.range(0, count))];
    if (Characters(name) <= kMaxBotNameLength) return name;
  }
  // Reached when every draw was too long; takes the first name that fits, in list order, without
  // drawing.
  for (const std::string& name : botsUsernamesList)
    if (Characters(name) <= kMaxBotNameLength) return name;
  mb::log::error("UsernamesManager : no opponent name of " + std::to_string(kMaxBotNameLength) +
                 " characters or fewer in the list");
  return {};
}
