/*
 * Walks the game's JSON files and sound recipes and gives back the first fault as one line of
 * text, or nothing when the walk reaches its end. A file is parsed into a Document, and the check
 * functions step through it with Nodes, which carry a value together with its path so that a
 * message can point at the exact spot. A failed test throws a Fault, which ends the walk at once
 * and is turned into the result by firstFault. The order of the checks therefore decides which of
 * several faults is reported. The levels file leads on to the world and wave files it names; the
 * other checks open fixed names under the root.
 */
#include "data/ShippedAssets.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>

#include "data/AuthoredNames.h"
#include "platform/audio.h"
#include "platform/json.h"

namespace {

using nlohmann::json;
namespace names = authored_names;

// The first fault found; thrown to leave the walk at once, caught before the check returns.
struct Fault {
  std::string line;
};

// Files are named as the game ships them, whatever folder they were read from.
std::string shippedName(const std::string& relative) { return "assets/" + relative; }

// A value within one file, with its path from the file's top ("units[3].levels[0].damage").
struct Node {
  // The value and the file name are references into the Document that the calling check holds, so
  // a Node must not outlive it. Only the path is the Node's own.
  const json& value;
  const std::string& file;
  std::string path;

  // Builds lines such as "assets/shop.json: hats[2].label: must not be empty". The path is left
  // out when the fault lies with the file's top value, whose path is empty.
  [[noreturn]] void fail(std::string_view why) const {
    throw Fault{shippedName(file) + ": " + (path.empty() ? "" : path + ": ") + std::string(why)};
  }
  // The value as written, cut short when long.
  std::string shown() const {
    // With the replace handler, text that is not valid UTF-8 is still printed. The default handler
    // would throw nlohmann's own exception, which firstFault does not catch.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    // 37 characters and the three dots bring a long value back to 40.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
  }
  [[noreturn]] void failIs(std::string_view why) const { fail(std::string(why) + ", is " + shown()); }

  // The key must exist, since at() otherwise throws an exception that is not a Fault. Callers come
  // here through required() or optional(), or after required() has already found the same key.
  Node child(std::string_view key) const {
    return {value.at(std::string(key)), file,
            path.empty() ? std::string(key) : path + "." + std::string(key)};
  }
  Node item(size_t i) const { return {value.at(i), file, path + "[" + std::to_string(i) + "]"}; }

  // Returns the node itself so that calls can be chained. Callers copy the result into a Node of
  // their own: in `item(i).object()` the reference points at a temporary that is gone after the
  // statement.
  const Node& object() const {
    if (!value.is_object()) failIs("must be an object");
    return *this;
  }
  // Asking for a key also demands an object, so even an optional field fails on a parent of the
  // wrong type. A key whose value is null counts as present and is then checked like any other
  // value.
  bool has(std::string_view key) const { return object().value.contains(std::string(key)); }
  Node required(std::string_view key) const {
    // There is no child value to point at, so the message is raised from a node with the parent's
    // value and the missing key's path. It uses fail() and not failIs(), which would print the
    // whole parent.
    if (!has(key))
      Node{value, file, path.empty() ? std::string(key) : path + "." + std::string(key)}.fail("is missing");
    return child(key);
  }

  double number() const {
    if (!value.is_number()) failIs("must be a number");
    return value.get<double>();
  }
  long long integer() const {
    // Goes by how the number is written: 5 is accepted, while 5.0 is parsed as a floating-point
    // number and refused.
    if (!value.is_number_integer()) failIs("must be a whole number");
    return value.get<long long>();
  }
  bool boolean() const {
    if (!value.is_boolean()) failIs("must be true or false");
    return value.get<bool>();
  }
  std::string text() const {
    if (!value.is_string()) failIs("must be a text");
    return value.get<std::string>();
  }
  // Returns the length so that a loop can check the type and take its bound in one step. Without
  // an argument an empty list passes.
  size_t list(size_t least = 0) const {
    if (!value.is_array()) failIs("must be a list");
    if (value.size() < least)
      fail(least == 1 ? std::string("must not be empty")
                      : "must hold at least " + std::to_string(least) + " entries, has " +
                            std::to_string(value.size()));
    return value.size();
  }

  double above(double bound) const {
    const double v = number();
    // The bound itself is refused, so above(0.0) turns down 0 where atLeast(0.0) accepts it.
    if (!(v > bound)) failIs(fmt::format("must be above {}", bound));
    return v;
  }
  double atLeast(double bound) const {
    const double v = number();
    if (!(v >= bound)) failIs(fmt::format("must be at least {}", bound));
    return v;
  }
  long long wholeAtLeast(long long bound) const {
    const long long v = integer();
    if (v < bound) failIs("must be at least " + std::to_string(bound));
    return v;
  }
  long long wholeAbove(long long bound) const {
    const long long v = integer();
    if (v <= bound) failIs("must be above " + std::to_string(bound));
    return v;
  }
  long long wholeBetween(long long low, long long high) const {
    const long long v = integer();
    if (v < low || v > high)
      failIs("must be between " + std::to_string(low) + " and " + std::to_string(high));
    return v;
  }
  template <size_t N>
  std::string oneOf(const std::array<std::string_view, N>& allowed) const {
    // The match is exact, including upper and lower case. The text is returned so that callers can
    // go on to compare it or look for duplicates.
    const std::string v = text();
    if (std::find(allowed.begin(), allowed.end(), v) == allowed.end()) {
      std::string list;
      for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      failIs("must be one of " + list);
    }
    return v;
  }
  // A colour: `count` numbers from 0 to 1.
  void color(size_t count) const {
    if (!value.is_array() || value.size() != count)
      failIs("must be a list of " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i) {
      // A bad entry fails through its own node, so the message names its index, as in
      // "colorFog[3]", and not just the list.
      const Node c = item(i);
      const double v = c.number();
      if (v < 0.0 || v > 1.0) c.failIs("must be between 0 and 1");
    }
  }
  void point() const {
    if (!value.is_array() || value.size() != 3) failIs("must be a list of 3 numbers");
    for (size_t i = 0; i < 3; ++i) item(i).number();
  }
};

// A field that may be left out (the loader then uses its default); checked when present.
template <class Check>
void optional(const Node& n, std::string_view key, Check check) {
  if (n.has(key)) check(n.child(key));
}

// Owns the parsed text that the Nodes refer to; each check keeps its Document alive for the whole
// walk over it.
struct Document {
  std::string file;
  json value;
};

// nlohmann's reasons start with their own "[json.exception.parse_error.101] " tag; a reader
// needs the words after it, and to know the text is not JSON at all.
std::string plainReason(std::string error) {
  const size_t tag = error.find("] ");
  // Text without the tag is returned unchanged. With it, "[json.exception.parse_error.101] parse
  // error at..." becomes "not valid JSON: parse error at...", while other nlohmann errors lose the
  // tag but get no such prefix, because their text did parse.
  if (!error.starts_with("[json.exception") || tag == std::string::npos) return error;
  const bool syntax = error.starts_with("[json.exception.parse_error");
  return (syntax ? "not valid JSON: " : "") + error.substr(tag + 2);
}

// Reads and parses `relative` under `root`; the file's fault when it cannot.
Document readDocument(const std::filesystem::path& root, const std::string& relative) {
  std::ifstream in(root / relative, std::ios::binary);
  if (!in) throw Fault{shippedName(relative) + ": cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  auto parsed = mb::detail::parseJson(text.str(), error);
  if (!parsed) throw Fault{shippedName(relative) + ": " + plainReason(error)};
  return {relative, std::move(*parsed)};
}

// A wave: its enemies at their places. A boss wave may be empty (the world has none).
void checkWave(const Node& wave, bool mayBeEmpty) {
  wave.object();
  optional(wave, "name", [](const Node& n) { n.text(); });
  optional(wave, "typeWave", [](const Node& n) { n.oneOf(names::kWaveTypes); });
  const Node enemies = wave.required("enemies");
  const size_t count = enemies.list(mayBeEmpty ? 0 : 1);
  // The largest z among the enemies that are not of type BOSS. A boss does not count towards it,
  // so a wave holding only a BOSS at z 5 still has depth 0 and fails after the loop; with a Normal
  // enemy at z 3 beside it the depth is 3 and the wave passes.
  double depth = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const Node e = enemies.item(i).object();
    // An enemy without a type is taken as Normal, so it must keep to the rule for z that holds for
    // the escort.
    std::string type = "Normal";
    optional(e, "type", [&type](const Node& n) { type = n.oneOf(names::kEnemyTypes); });
    e.required("x").number();
    // A boss may come on ahead of its escort (in front of the wave's origin); the rest stand
    // behind it.
    if (type == "BOSS") e.required("z").number();
    else depth = std::max(depth, e.required("z").atLeast(0.0));
    e.required("lifeLevel").wholeAtLeast(1);
    e.required("lifePoints").above(0.0);
    e.required("coins").atLeast(0.0);
    optional(e, "bulk", [](const Node& n) { n.above(0.0); });
    optional(e, "behaviour", [](const Node& n) { n.oneOf(names::kEnemyClasses); });
    optional(e, "shield", [](const Node& n) { n.above(0.0); });
    optional(e, "timer", [](const Node& n) { n.above(0.0); });
  }
  // The wave's power is its life over its depth: a wave with no depth has no measure.
  if (count > 0 && depth <= 0.0) enemies.fail("the farthest enemy must stand behind the origin (z above 0)");
}

void checkWorld(const Document& doc) {
  const Node w{doc.value, doc.file, ""};
  w.object();
  w.required("worldID").oneOf(names::kWorldKinds);
  optional(w, "icone", [](const Node& n) { n.text(); });
  optional(w, "nameWorld", [](const Node& n) { n.text(); });
  optional(w, "colorFog", [](const Node& n) { n.color(4); });
  optional(w, "Difficulty", [](const Node& n) { n.wholeAtLeast(0); });
  w.required("countWaveWorld").wholeAtLeast(1);
  optional(w, "decor", [](const Node& d) {
    d.object();
    optional(d, "ground", [](const Node& n) { n.color(3); });
    optional(d, "road", [](const Node& n) { n.color(3); });
    optional(d, "obstacles", [](const Node& n) { n.wholeAtLeast(0); });
  });
  const Node waves = w.required("listWaves");
  // The list must be there but may be empty, whereas each wave in it needs at least one enemy.
  // Only bossLevel below may have an empty enemy list.
  for (size_t i = 0, n = waves.list(); i < n; ++i) checkWave(waves.item(i), false);
  optional(w, "bossLevel", [](const Node& n) { checkWave(n, true); });
  optional(w, "unitSkins", [](const Node& skins) {
    for (size_t i = 0, n = skins.list(); i < n; ++i) {
      const Node s = skins.item(i).object();
      s.required("type").oneOf(names::kEnemyTypes);
      optional(s, "skin", [](const Node& c) { c.color(4); });
      optional(s, "dark", [](const Node& c) { c.color(4); });
    }
  });
}

void checkWaveList(const Document& doc) {
  const Node top{doc.value, doc.file, ""};
  // No call to object() is needed first: required() makes that test itself.
  const Node waves = top.required("waves");
  for (size_t i = 0, n = waves.list(1); i < n; ++i) checkWave(waves.item(i), false);
}

// A file named by another one: it must be a relative path that can be read.
std::string referencedFile(const Node& n, const std::filesystem::path& root) {
  const std::string relative = n.text();
  if (relative.empty()) n.fail("must name a file");
  // Opening the file here, before its contents are parsed, lets the message point at the entry
  // that names it rather than at the file that would not open.
  std::ifstream in(root / relative, std::ios::binary);
  if (!in) n.failIs("names a file that cannot be read");
  return relative;
}

void checkLevels(const std::filesystem::path& root, const std::string& levelsFile) {
  const Document doc = readDocument(root, levelsFile);
  const Node l{doc.value, doc.file, ""};
  l.object();
  const Node worlds = l.required("worlds");
  std::vector<std::string> worldFiles;
  // A progression of one world has nowhere to go after it.
  for (size_t i = 0, n = worlds.list(2); i < n; ++i)
    worldFiles.push_back(referencedFile(worlds.item(i), root));
  const std::string wavesFile = referencedFile(l.required("defaultWaves"), root);
  l.required("EndGame_LoopOnXLastLevels").wholeAtLeast(1);
  l.required("EndGame_IncrementPowerWave").atLeast(0.0);
  l.required("timingBetweenSpawn").above(0.0);
  l.required("incrementUnitSpawn").atLeast(0.0);
  l.required("maxUnitSpawnSimultanus").atLeast(1.0);
  l.required("endlessCooldown").atLeast(0.0);
  const Node modes = l.required("listGameMode");
  bool normal = false;
  for (size_t i = 0, n = modes.list(1); i < n; ++i) {
    const Node m = modes.item(i).object();
    // `|=` does not short-circuit, so the type of each later mode is still checked once Normal has
    // been found.
    normal |= m.required("type").oneOf(names::kGameModes) == "Normal";
    optional(m, "colorFog", [](const Node& c) { c.color(4); });
  }
  if (!normal) modes.fail("must hold the Normal mode");
  // The named files are parsed only after the levels file has passed in full, so a fault in it is
  // reported ahead of one in a world or in the default waves.
  for (const std::string& file : worldFiles) checkWorld(readDocument(root, file));
  checkWaveList(readDocument(root, wavesFile));
}

// Stricter than LoadGameTuning, which corrects an empty speed list, a wrong first speed or a life
// count below 1 and carries on; here each of these is a fault, and so is a missing key.
void checkGame(const std::filesystem::path& root) {
  const Document doc = readDocument(root, "game.json");
  const Node g{doc.value, doc.file, ""};
  g.object();
  g.required("InitLifeCount").wholeAtLeast(1);
  for (const char* timer : {"timerGameOver", "timerSuccess", "timerTransiCamFight"})
    g.required(timer).atLeast(0.0);
  g.required("killNeededForNukeStart").wholeAtLeast(1);
  for (const char* level : {"lvlTutoNuke", "lvlUnlockEndLess", "lvlUnlockUpgradeHero"})
    g.required(level).wholeAtLeast(0);
  g.required("lvlDisplayLock").atLeast(0.0);
  const Node speeds = g.required("speedList");
  for (size_t i = 0, n = speeds.list(1); i < n; ++i) {
    const Node s = speeds.item(i).object();
    if (s.required("nameSpeed").text().empty()) s.child("nameSpeed").fail("must not be empty");
    const Node value = s.required("valueSpeed");
    // An attempt starts at the first speed: it must be normal speed.
    if (i == 0 && value.number() != 1.0) value.failIs("must be 1");
    value.above(0.0);
  }
}

void checkBonus(const std::filesystem::path& root) {
  const Document doc = readDocument(root, "bonus.json");
  const Node b{doc.value, doc.file, ""};
  b.object();
  b.required("levelStartProposal").wholeAtLeast(1);
  const Node pause = b.required("timer_Between_Proposal_Widget");
  if (pause.list() != 2) pause.failIs("must be a list of 2 numbers");
  const double least = pause.item(0).above(0.0);
  // The first number is the lower bound for the second: [20, 45] and [20, 20] pass, [20, 10] fails
  // at the second entry.
  pause.item(1).atLeast(least);
  b.required("timeStayVisible").above(0.0);
  const Node chance = b.required("chanceToVisible");
  if (chance.atLeast(0.0) > 100.0) chance.failIs("must be at most 100");
  const Node list = b.required("listBonus");
  // Each entry of `ids` is a known name and appears once, thanks to oneOf and the search in the
  // loop. That is why comparing sizes after the loop is enough to prove that no bonus is missing.
  std::vector<std::string> ids, timers;
  for (size_t i = 0, n = list.list(1); i < n; ++i) {
    const Node e = list.item(i).object();
    const std::string id = e.required("ID").oneOf(names::kBonusIds);
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) e.child("ID").failIs("is listed twice");
    ids.push_back(id);
    const std::string timer = e.required("timerName").text();
    // The name stands for a timer file, so path separators and dots are refused: "BonusAutoHero"
    // passes, "timers/auto" does not.
    if (timer.empty() || timer.find_first_of("/\\.") != std::string::npos)
      e.child("timerName").failIs("must be a plain, non-empty name");
    if (std::find(timers.begin(), timers.end(), timer) != timers.end()) e.child("timerName").failIs("is used twice");
    timers.push_back(timer);
    e.required("secondsToCompleteEvent").wholeAtLeast(1);
  }
  // Every bonus must be there: a missing one could never be offered nor started.
  if (ids.size() != names::kBonusIds.size()) list.fail("must hold every bonus once");
}

// The shop: every item named once in the whole shop (its name is its ownership key), each
// category with an item owned from the start, and hats and animations the game can show.
void checkShop(const std::filesystem::path& root) {
  const Document doc = readDocument(root, "shop.json");
  const Node shop{doc.value, doc.file, ""};
  shop.object();
  shop.required("unlockRandomPerCategories").boolean();
  const Node prices = shop.required("unlockPrice");
  for (size_t i = 0, n = prices.list(1); i < n; ++i) prices.item(i).wholeAtLeast(1);
  shop.required("randomMovesBeforeUnlocking").wholeAtLeast(1);
  shop.required("randomAnimationDuration").above(0.0);
  shop.required("randomAnimationEase").oneOf(names::kEaseNames);
  // Declared outside the category loop on purpose: a colour may not reuse the name of a hat or an
  // animation either.
  std::vector<std::string> seen;
  for (const char* category : {"hats", "animations", "colors"}) {
    const Node list = shop.required(category);
    bool owned = false;
    for (size_t i = 0, n = list.list(1); i < n; ++i) {
      const Node e = list.item(i).object();
      const Node name = e.required("name");
      const std::string id = name.text();
      if (id.empty() || id.find_first_of(",:{}\"/") != std::string::npos)
        name.failIs("must be a non-empty name without , : { } \" or /");
      if (std::find(seen.begin(), seen.end(), id) != seen.end()) name.failIs("is used twice");
      seen.push_back(id);
      if (e.required("label").text().empty()) e.child("label").fail("must not be empty");
      // Stays false when the field is left out, so such an item does not count towards the one its
      // category must own. It is settled before the hat branch, which needs it to judge isMystery
      // wherever the two fields stand in the file.
      bool byDefault = false;
      optional(e, "isUnlockByDefault", [&](const Node& v) { byDefault = v.boolean(); });
      owned = owned || byDefault;
      // `category` is a plain char pointer; the string_view makes this compare the text and not
      // the address.
      if (std::string_view(category) == "hats") {
        const Node hat = e.required("hat");
        // The field itself is required, but an empty text skips the list of known hats.
        if (!hat.text().empty()) hat.oneOf(names::kHatIds);
        optional(e, "isMystery", [&](const Node& v) {
          if (v.boolean() && byDefault) v.failIs("must be false for an item owned from the start");
        });
      } else if (std::string_view(category) == "animations") {
        e.required("animation").oneOf(names::kVictoryTriggers);
      } else {
        optional(e, "color", [](const Node& v) { v.color(3); });
      }
    }
    if (!owned) list.fail("must hold an item owned from the start (isUnlockByDefault true)");
  }
}

void checkField(const std::filesystem::path& root) {
  const Document doc = readDocument(root, "field.json");
  const Node f{doc.value, doc.file, ""};
  f.object();
  const Node cases = f.required("cases");
  bool open = false;
  for (size_t i = 0, n = cases.list(1); i < n; ++i) {
    const Node c = cases.item(i).object();
    c.required("x").number();
    c.required("z").number();
    // The flag is gathered without short-circuiting, so isLock is checked on each case even after
    // an open one was found.
    open |= !c.required("isLock").boolean();
    c.required("lvlUnlock").wholeAtLeast(0);
    optional(c, "rangeToAdd", [](const Node& r) { r.wholeAtLeast(0); });
  }
  if (!open) cases.fail("must hold a case that is open from the start (isLock false)");
  const Node cameras = f.required("cameras");
  for (size_t i = 0, n = cameras.list(1); i < n; ++i) {
    const Node s = cameras.item(i).object();
    s.required("countField").wholeAtLeast(0);
    for (const char* pose : {"menu", "fight"}) {
      const Node p = s.required(pose).object();
      // point() asks for exactly three numbers, the same length below or above which
      // checkFieldGrid would swap in a fallback pose at load time.
      p.required("position").point();
      p.required("lookAt").point();
    }
  }
}

void checkUnits(const std::filesystem::path& root) {
  const Document doc = readDocument(root, "units.json");
  const Node u{doc.value, doc.file, ""};
  u.object();
  const Node prices = u.required("priceUnits");
  for (size_t i = 0, n = prices.list(1); i < n; ++i) prices.item(i).wholeAbove(0);
  const Node frequence = u.required("rangeFrequence");
  // Tested by hand and not with list(), so that a value of the wrong type and a wrong length give
  // the same message, which spells out [min, max].
  if (!frequence.value.is_array() || frequence.value.size() != 2)
    frequence.failIs("must be a list of 2 numbers [min, max]");
  const double low = frequence.item(0).atLeast(0.0);
  const Node high = frequence.item(1);
  if (high.number() < low) high.failIs("must be at least the minimum " + frequence.item(0).shown());
  const Node units = u.required("units");
  std::set<long long> ids;
  bool bought = false;
  for (size_t i = 0, n = units.list(1); i < n; ++i) {
    const Node k = units.item(i).object();
    const Node id = k.required("IDUnit");
    // insert() reports false in `second` when the number is already in the set: with IDs 0, 3, 3
    // the third unit fails. The IDs need not be consecutive or in order, and two units may share a
    // unitEnum.
    if (!ids.insert(id.wholeAtLeast(0)).second) id.failIs("is used by another unit");
    if (k.required("nameUnit").text().empty()) k.child("nameUnit").fail("must not be empty");
    k.required("unitEnum").oneOf(names::kUnitKinds);
    bought |= k.required("howToGet").oneOf(names::kWaysToGetUnit) == "Buy";
    k.required("waveUnlock").wholeAtLeast(0);
    k.required("probaToHave").wholeAtLeast(0);
    optional(k, "color", [](const Node& c) { c.color(3); });
    const Node levels = k.required("levels");
    for (size_t j = 0, m = levels.list(1); j < m; ++j) {
      const Node l = levels.item(j).object();
      l.required("maxStars").wholeAtLeast(1);
      optional(l, "nameUnit", [](const Node& t) { t.text(); });
      optional(l, "comment", [](const Node& t) { t.text(); });
      // These three are whole marks from 1 to 5, unlike the stats on the next line, which may be
      // any number above 0.
      for (const char* mark : {"power", "range", "speed"}) l.required(mark).wholeBetween(1, 5);
      for (const char* stat : {"baseRange", "damage", "fireDelay"}) l.required(stat).above(0.0);
      for (const char* factor : {"rangeLVLUP", "fireRateLVLUP", "damageLVLUP"})
        optional(l, factor, [](const Node& f) { f.above(0.0); });
      optional(l, "powerShootBack", [](const Node& p) { p.atLeast(0.0); });
    }
  }
  if (!bought) units.fail("must hold a unit bought with coins (howToGet Buy)");
}

void checkHero(const std::filesystem::path& root) {
  const Document doc = readDocument(root, "hero.json");
  const Node h{doc.value, doc.file, ""};
  h.object();
  h.required("typeHero").oneOf(names::kHeroTypes);
  for (const char* stat : {"rangeInit", "fireRateInit", "damageInit"}) h.required(stat).above(0.0);
  // The list must be present but may be empty. What it does hold must be of a known type, each
  // listed once.
  const Node upgrades = h.required("upgradeList");
  std::set<std::string> seen;
  for (size_t i = 0, n = upgrades.list(); i < n; ++i) {
    const Node up = upgrades.item(i).object();
    const Node type = up.required("type");
    if (!seen.insert(type.oneOf(names::kHeroUpgrades)).second) type.failIs("is listed twice");
    up.required("lvlUpgradeMAX").wholeAtLeast(0);
    up.required("valueInitUpgrade").number();
    up.required("valueToAddLvlUP").number();
    const Node prices = up.required("priceUpgrade");
    // Needs at least one price and each above 0; the number of prices is not compared with
    // lvlUpgradeMAX.
    for (size_t j = 0, m = prices.list(1); j < m; ++j) prices.item(j).wholeAbove(0);
  }
  // The whole list may be left out, and so may single modes. A listed mode may have a damage of 0,
  // although the hero's own damageInit must be above 0.
  optional(h, "modes", [](const Node& modes) {
    std::set<std::string> listed;
    for (size_t i = 0, n = modes.list(); i < n; ++i) {
      const Node m = modes.item(i).object();
      const Node mode = m.required("mode");
      if (!listed.insert(mode.oneOf(names::kHeroModes)).second) mode.failIs("is listed twice");
      m.required("damageInit").atLeast(0.0);
      m.required("rangeInit").above(0.0);
    }
  });
}

void checkSounds(const std::filesystem::path& root) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // The error_code overloads keep a missing folder from throwing a filesystem error, which would
  // get past firstFault. The error ends the loop and is reported as a Fault after it.
  for (std::filesystem::directory_iterator it(root / "sounds", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (ec) throw Fault{shippedName("sounds") + ": cannot be read"};
  // A directory is listed in no guaranteed order; sorting makes the same set of files report the
  // same first fault on each run.
  std::sort(files.begin(), files.end());
  // recipeFault returns an empty text for a recipe without fault, so the loop goes on to the next
  // file.
  for (const auto& file : files)
    if (const std::string fault = mb::AudioClips::recipeFault(file); !fault.empty())
      throw Fault{shippedName("sounds/" + file.filename().string()) + ": " + plainReason(fault)};
}

template <class Walk>
std::optional<std::string> firstFault(Walk walk) {
  // Only a Fault becomes a result; any other exception, such as a failed allocation, passes on to
  // the caller.
  try {
    walk();
  } catch (const Fault& fault) {
    return fault.line;
  }
  return std::nullopt;
}

}  // namespace

// Checks one progression by itself, with the worlds and waves it names, for a levels file of the
// caller's choice.
std::optional<std::string> FindLevelsFault(const std::filesystem::path& root, const std::string& levelsFile) {
  return firstFault([&] { checkLevels(root, levelsFile); });
}

std::optional<std::string> FindShippedAssetFault(const std::filesystem::path& root) {
  return firstFault([&] {
    // The checks share no data, so their order matters only for which fault comes out first: one
    // in levels.json hides one in units.json until it is mended.
    checkLevels(root, "levels.json");
    checkField(root);
    checkUnits(root);
    checkHero(root);
    checkGame(root);
    checkBonus(root);
    checkShop(root);
    checkSounds(root);
  });
}
