#pragma once
// A fresh folder under the system's temporary directory, removed with its content.
#include <filesystem>
#include <string>

namespace mb::test {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "mb-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace mb::test
