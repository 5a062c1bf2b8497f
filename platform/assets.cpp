#include "platform/assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mb::assets {

namespace {
std::filesystem::path defaultRoot() {
  if (const char* folder = std::getenv(kRootVariable); folder && *folder) return folder;
  return std::filesystem::path(MB_SOURCE_DIR) / "assets";
}
std::filesystem::path& currentRoot() {
  static std::filesystem::path folder = defaultRoot();
  return folder;
}
}  // namespace

std::filesystem::path root() { return currentRoot(); }
void setRoot(std::filesystem::path folder) { currentRoot() = std::move(folder); }
void resetRoot() { currentRoot() = defaultRoot(); }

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
