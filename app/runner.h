#pragma once
// The program: options in, exit status out.
#include <iosfwd>

#include "app/options.h"

namespace mb::app {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;  // bad option, bad script, no display
inline constexpr int kExitFolderInUse = 2;  // another copy of the game runs on the data folder
inline constexpr int kExitBadAssets = 2;    // the game's own data is damaged

int run(const Options& options, std::ostream& out, std::ostream& err);
int runMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace mb::app
