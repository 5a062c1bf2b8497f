// Writes groups of preferences inside batches, for the batch test to kill at chosen moments.
//   prefs_groups hold DIR   one committed key "before", then a batch holding one group; prints
//                           "inside" and waits in the batch until its input ends, then leaves
//                           the batch and prints "committed"
//   prefs_groups loop DIR   group after group, each in its own batch, as fast as it can; prints
//                           i once group i's batch has ended
#include <cstdio>
#include <string>

#include "platform/storage.h"
#include "tests/support/prefs_groups.h"

namespace {

void writeGroup(mb::PrefStore& store, int i) {
  const int slot = i % mb::test::kGroupCases;
  store.setInt(mb::test::groupCaseKey(slot), mb::test::groupCase(i));
  store.setInt(mb::test::groupLevelKey(slot), mb::test::groupLevel(i));
  store.setInt(mb::test::groupStarsKey(slot), mb::test::groupStars(i));
  store.setInt(mb::test::kLastGroup, i);
}

bool say(const std::string& line) {
  return std::printf("%s\n", line.c_str()) >= 0 && std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "hold" && mode != "loop") {
    std::fprintf(stderr, "usage: prefs_groups hold|loop DATA_DIR\n");
    return 2;
  }
  auto store = mb::PrefStore::open(argv[2]);
  if (!store->persistent()) return 3;
  if (mode == "hold") {
    store->setInt("before", 1);
    {
      mb::PrefsBatch batch(*store);
      writeGroup(*store, 7);
      if (!say("inside")) return 4;
      while (std::getchar() != EOF) {
      }
    }
    return say("committed") ? 0 : 4;
  }
  for (int i = 0; i < 10'000'000; ++i) {
    {
      mb::PrefsBatch batch(*store);
      writeGroup(*store, i);
    }
    if (!say(std::to_string(i))) return 4;  // the reader has gone
  }
  return 0;
}
