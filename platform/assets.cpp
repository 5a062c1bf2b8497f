#include "platform/assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace mb::assets {

namespace {
// The folder the running program was started from ("" when the system cannot say).
std::filesystem::path programFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

std::filesystem::path defaultRoot() {
  if (const char* folder = std::getenv(kRootVariable); folder && *folder) return folder;
  return besideProgram(programFolder());
}
std::filesystem::path& currentRoot() {
  static std::filesystem::path folder = defaultRoot();
  return folder;
}
}  // namespace

std::filesystem::path besideProgram(const std::filesystem::path& programFolder) {
  // bin/ and share/ are siblings both in an installed prefix and in the build tree (which
  // links its share/merge-bastion to the source tree's assets).
  return (programFolder / ".." / "share" / "merge-bastion").lexically_normal();
}

std::filesystem::path root() { return currentRoot(); }
void setRoot(std::filesystem::path folder) { currentRoot() = std::move(folder); }
void resetRoot() { currentRoot() = defaultRoot(); }

std::optional<std::string> missingRootProblem() {
  const std::filesystem::path& folder = currentRoot();
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return std::nullopt;
  return "no assets folder at " +
         (folder.empty() ? std::string("(unknown: the program's own path cannot be read)")
                         : folder.string()) +
         " (the game's data; --assets DIR points elsewhere)";
}

std::optional<std::string> read(std::string_view relative) {
  const std::filesystem::path path = currentRoot() / std::filesystem::path(relative);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::errorf("Asset missing: {}", path.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace mb::assets
