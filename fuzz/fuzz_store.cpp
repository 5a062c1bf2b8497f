// libFuzzer target: the input is the whole prefs.db of a data folder. Opening it must end in a
// store that reads every key as some value or the default, takes changes, keeps them across a
// reopen, and never crashes; anything else aborts, so libFuzzer keeps the input.
//
// MB_FUZZ_WRITE_SEED=FILE writes a small valid prefs.db (as the store writes it) to FILE and
// exits: `make fuzz` seeds the corpus with it. MB_FUZZ_VERBOSE=1 lets the log reach the console.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/log.h"
#include "platform/storage.h"

namespace {

namespace fs = std::filesystem;
using mb::PrefStore;
using mb::PrefValue;

fs::path folder;  // the data folder, emptied before each input

// Keys the seed holds (a mutated file keeps most of them) and keys the game reads.
constexpr const char* kKeys[] = {
    "LM_CurrentLevel", "TotalCurrencyKey", "FirstLaunchGame", "Unit_Case0", "volume", "name", "", "absent"};

[[noreturn]] void fault(const std::string& what) {
  std::fprintf(stderr, "fuzz_store: %s\n", what.c_str());
  std::abort();
}

void clearFolder() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

void writeSeed(const fs::path& file) {
  clearFolder();
  {
    auto store = PrefStore::open(folder);
    store->setInt("LM_CurrentLevel", 7);
    store->setInt("TotalCurrencyKey", 1250);
    store->setInt("FirstLaunchGame", 1);
    store->setString("Unit_Case0", "soldier:2:1");
    store->setFloat("volume", 0.75f);
    store->setString("name", "玩家");
    store->save();  // everything in the main file, none in the write-ahead log
  }
  std::error_code ec;
  fs::copy_file(folder / PrefStore::kFileName, file, fs::copy_options::overwrite_existing, ec);
  if (ec) fault("cannot write the seed " + file.string() + ": " + ec.message());
}

std::string describe(const std::optional<PrefValue>& v) {
  if (!v) return "nothing";
  if (const int* i = std::get_if<int>(&*v)) return "int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&*v)) return "float " + std::to_string(*f);
  return "string of " + std::to_string(std::get<std::string>(*v).size()) + " bytes";
}

// Each getter gives the stored value of its own kind and the default for any other.
void checkReads(const PrefStore& store, const char* key) {
  const std::optional<PrefValue> raw = store.raw(key);
  if (store.hasKey(key) != raw.has_value()) fault(std::string("hasKey and raw disagree on '") + key + "'");
  const int* i = raw ? std::get_if<int>(&*raw) : nullptr;
  const float* f = raw ? std::get_if<float>(&*raw) : nullptr;
  const std::string* s = raw ? std::get_if<std::string>(&*raw) : nullptr;
  if (store.getInt(key, -12345) != (i ? *i : -12345)) fault(std::string("getInt of '") + key + "'");
  const float gotF = store.getFloat(key, -0.5f);
  if (f && std::isnan(*f)) fault(std::string("'") + key + "' reads as NaN");
  if (gotF != (f ? *f : -0.5f)) fault(std::string("getFloat of '") + key + "'");
  if (store.getString(key, "def") != (s ? *s : std::string("def")))
    fault(std::string("getString of '") + key + "'");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* verbose = std::getenv("MB_FUZZ_VERBOSE");
  mb::log::setConsole(verbose && std::string_view(verbose) == "1");
  std::string pattern = (fs::temp_directory_path() / "mb-fuzz-store-XXXXXX").string();
  if (!mkdtemp(pattern.data())) fault("mkdtemp failed for " + pattern);
  folder = pattern;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(folder, ec);
  });
  if (const char* seed = std::getenv("MB_FUZZ_WRITE_SEED")) {
    writeSeed(seed);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clearFolder();
  {
    std::ofstream out(folder / PrefStore::kFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    auto store = PrefStore::open(folder);
    // The folder is writable: a damaged file is set aside for a fresh one, never left to memory.
    if (!store->persistent()) fault("the store of a writable folder went to memory");
    for (const char* key : kKeys) checkReads(*store, key);
    store->setInt("LM_CurrentLevel", 3);
    store->setFloat("volume", 0.25f);
    store->setString("probe", "after");
    store->deleteKey("name");
    for (const char* key : kKeys) checkReads(*store, key);
    if (store->getInt("LM_CurrentLevel") != 3 || store->getString("probe") != "after" ||
        store->hasKey("name"))
      fault("a change did not read back");
    store->save();
  }
  auto again = PrefStore::open(folder);
  if (!again->persistent()) fault("the reopened store went to memory");
  if (again->getInt("LM_CurrentLevel", -1) != 3)
    fault("LM_CurrentLevel reads " + describe(again->raw("LM_CurrentLevel")) + " after the reopen, not 3");
  if (again->getFloat("volume", -1.f) != 0.25f)
    fault("volume reads " + describe(again->raw("volume")) + " after the reopen, not 0.25");
  if (again->getString("probe") != "after")
    fault("probe reads " + describe(again->raw("probe")) + " after the reopen, not \"after\"");
  if (again->hasKey("name"))
    fault("the deleted name is back after the reopen: " + describe(again->raw("name")));
  for (const char* key : kKeys) checkReads(*again, key);
  again->deleteAll();
  if (again->hasKey("probe")) fault("deleteAll left a key");
  return 0;
}
