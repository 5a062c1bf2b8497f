#pragma once
// The player's display name, kept in the store with "You" for an empty one, and short random
// names for computer opponents drawn from an authored list.
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui_event.h"

class UsernamesManager : public mb::Component {
 public:
  static constexpr const char* playerUsername_saveKey = "PlayerUsername";
  static constexpr size_t kMaxBotNameLength = 11;  // characters
  // Draws before the longest names give way to the first short one (a list of long names
  // alone would have no end).
  static constexpr int kMaxDraws = 64;

  static inline mb::UiEvent<> onPlayerUsernameChange;

  // The authored list's text: names split by tabs and line feeds.
  std::string botsUsernames;
  std::vector<std::string> botsUsernamesList;

  // The manager with the authored list (assets/bot_names.txt; a missing file is one log line
  // and no names).
  static UsernamesManager* Create(mb::SceneManager& scenes, std::string_view listFile = "bot_names.txt");

  static UsernamesManager* Instance() { return instance.get(); }
  static std::string PlayerUsername();
  static void SetPlayerUsername(std::string_view name);
  static std::string GenerateDefaultUsername() { return "You"; }

  std::string RandomBotUsername() const;
  void LoadBotsUsernames();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline mb::Ref<UsernamesManager> instance;
};
