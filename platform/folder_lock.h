#pragma once
// One running copy of the game per data folder: an advisory lock (flock) on a file in the
// folder, held for as long as the lock object lives. The system lets go of it when the process
// ends however it ends, so a crash never leaves the folder locked.
#include <filesystem>
#include <string>

namespace mb {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "instance.lock";

  enum class State {
    Held,         // this process holds the folder
    HeldByOther,  // another process holds it
    Unavailable,  // the lock file cannot be made or locked (a read-only folder); see error()
  };

  // Never blocks.
  explicit DataFolderLock(const std::filesystem::path& dataDir);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  State state() const { return state_; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string error_;
};

}  // namespace mb
