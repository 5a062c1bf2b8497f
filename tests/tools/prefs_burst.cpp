// Writes preferences as fast as it can until killed: for each step i it stores burst_<i> and
// the counter, then prints i on its own line. A printed i means both writes had returned.
#include <cstdio>
#include <variant>

#include "platform/log.h"
#include "platform/storage.h"
#include "tests/support/prefs_burst.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prefs_burst DATA_DIR\n");
    return 2;
  }
  auto store = mb::PrefStore::open(argv[1]);
  if (!store->persistent()) return 3;
  mb::PlayerPrefs::install(store.get());
  for (int i = 0; i < 10'000'000; ++i) {
    const std::string key = mb::test::burstKey(i);
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, int>) mb::PlayerPrefs::SetInt(key, v);
          else if constexpr (std::is_same_v<V, float>) mb::PlayerPrefs::SetFloat(key, v);
          else mb::PlayerPrefs::SetString(key, v);
        },
        mb::test::burstValue(i));
    mb::PlayerPrefs::SetInt(mb::test::kBurstCounter, i);
    if (std::printf("%d\n", i) < 0 || std::fflush(stdout) != 0) return 4;  // the reader has gone
  }
  mb::PlayerPrefs::install(nullptr);
  return 0;
}
