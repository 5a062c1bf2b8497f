#pragma once
// The screens are authored in English; when a scene starts this puts every authored label
// of it into Chinese, phrase by phrase. Texts that code writes later are written in Chinese
// where they are written, and are not touched here.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace mb {
class Text;
}

class TranslationManager : public mb::Component {
 public:
  // The phrase table: lower-case English phrase → Chinese text, in the order added.
  class PhraseTable {
   public:
    // False (and the table unchanged) for a phrase already in it or an empty one.
    bool Add(std::string_view english, std::string chinese);
    const std::vector<std::pair<std::string, std::string>>& rows() const { return rows_; }
    size_t size() const { return rows_.size(); }
    void clear() { rows_.clear(); }
    // The row to apply to a lower-cased text, or null when no phrase occurs in it: the
    // longest phrase that occurs, the earlier row on equal lengths.
    const std::pair<std::string, std::string>* Match(std::string_view lowerText) const;

   private:
    std::vector<std::pair<std::string, std::string>> rows_;
  };

  // The table's own rows, always present and always first.
  static constexpr size_t kBuiltInRows = 76;
  // The screens' further phrases, authored beside the other data.
  static constexpr const char* kPhrasesFile = "translations.json";

  // Set while a scene with translation on is running.
  static inline mb::Ref<TranslationManager> instance;

  PhraseTable translatedText;
  int translateSucceed = 0;
  int translateFailed = 0;
  bool doTranslation = true;
  std::shared_ptr<mb::Font> specialTraductionFont;

  // The scene's manager, made first so that it starts before anything else of the scene.
  static TranslationManager* Create(mb::SceneManager& scenes, bool doTranslation);

  // The built-in rows, then the authored file's (a missing or malformed file is one log
  // line and the built-in rows alone; a row repeating a phrase is logged and left out).
  void PopulateTraduction(std::string_view phrasesFile = kPhrasesFile);
  void TranslateAllTextInScene(mb::SceneManager& scene);
  void TranslateTextRecursive(mb::GameObject& object, const std::string& path);
  void TranslateText(mb::GameObject& object, const std::string& path);
  // One text put through the table; false when no phrase occurs in it.
  bool TranslateOne(mb::Text& text, const std::string& path);

  static std::string TryTranslateSpecialStr(const std::string& str);
  // "zh" while translation runs in this scene, "en" otherwise.
  static const char* Language();

  // ASCII letters to lower case; every other byte (UTF-8 included) as it is.
  static std::string Lower(std::string_view text);

 protected:
  void Start() override;
  void OnDestroy() override;
};
