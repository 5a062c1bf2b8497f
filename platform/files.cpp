/*
 * Reads, replaces, appends to and sets aside whole files below one data folder. The DataFiles
 * methods that take a name first turn it into a path through resolve() and give up when it
 * refuses. Writing is built for durability: data is synced before it counts as written, and the
 * folder is synced when a rename or a new file changes its entries. Helpers hand errno values back
 * through `err`, so the method that knows the file name writes the log line.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/log.h"

namespace mb {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int err) { return std::strerror(err); }

// Writes all of `text`, riding over short writes and signals.
bool writeAll(int fd, std::string_view text, int& err) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Closes `fd` in every case; true when everything written so far (`ok`) reached the disk.
bool syncAndClose(int fd, bool ok, int& err) {
  // Only the first error is kept: after a failed write the sync is skipped, and a failing close no
  // longer replaces `err`.
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  return ok;
}

// Makes a rename or a new directory entry in `dir` survive a power cut.
bool syncFolder(const fs::path& dir, int& err) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return false;
  }
  // EINVAL: the file system cannot sync folders; nothing more can be done there.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) err = errno;
  ::close(fd);
  return ok;
}

// lstat does not follow links, so a dangling link counts as taken. So does a path that cannot be
// examined, for example for lack of permission: only a clear ENOENT frees a name.
bool pathTaken(const fs::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

// rename() that fails with EEXIST instead of replacing the target.
bool renameNoReplace(const fs::path& from, const fs::path& to, int& err) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    err = errno;
    return false;
  }
  // The file system lacks the flag: check first (a tiny race, but never a blind overwrite).
  if (pathTaken(to)) {
    err = EEXIST;
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  err = errno;
  return false;
}

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

bool isMissing(int err) { return err == ENOENT || err == ENOTDIR; }

}  // namespace

std::optional<fs::path> moveAside(const fs::path& file, std::string& error,
                                  std::span<const std::string_view> companions) {
  const std::string base = file.string() + ".bad-" + timeStamp();
  // Tries base, base-2 and so on up to base-100, which covers files set aside within the same
  // second.
  for (int n = 1; n <= 100; ++n) {
    const fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    bool free = !pathTaken(target);
    // The file and its companions must share one suffix, so a single taken companion name rules
    // out the whole candidate.
    for (std::string_view c : companions) free = free && !pathTaken(target.string() + std::string(c));
    if (!free) continue;
    int err = 0;
    if (!renameNoReplace(file, target, err)) {
      if (err == EEXIST) continue;
      error = errnoText(err);
      return std::nullopt;
    }
    for (std::string_view c : companions) {
      const fs::path from = file.string() + std::string(c);
      // A missing companion is skipped. If a later rename fails, the main file stays under its new
      // name; nothing is moved back.
      if (!pathTaken(from)) continue;
      if (!renameNoReplace(from, target.string() + std::string(c), err)) {
        error = fmt::format("moved it to {} but not {}: {}", target.string(), from.string(), errnoText(err));
        return std::nullopt;
      }
    }
    int syncErr = 0;
    syncFolder(file.parent_path(), syncErr);  // best effort: the rename itself has happened
    return target;
  }
  error = "every name for it is taken";
  return std::nullopt;
}

DataFiles::DataFiles(fs::path dataDir) : dataDir_(std::move(dataDir)) {}

// Works in two stages: checks on the text of the name, then a comparison of where the folder and
// the file really are on disk. The second stage is needed because a harmless-looking name can pass
// through a link.
std::optional<fs::path> DataFiles::resolve(std::string_view name) const {
  auto refuse = [&](std::string_view why) -> std::optional<fs::path> {
    log::errorf("Refusing data file name {:?}: {}", name, why);
    return std::nullopt;
  };
  if (dataDir_.empty()) return refuse("this run has no data folder");
  std::string_view rel = name;
  if (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
  if (rel.empty()) return refuse("it is empty");
  if (rel.find('\0') != std::string_view::npos) return refuse("it contains a NUL character");
  if (rel.front() == '/') return refuse("it is an absolute path");
  // A backslash separates folders on Windows, so "..\x" would escape there.
  if (rel.find('\\') != std::string_view::npos) return refuse("it contains a backslash");
  if (rel.back() == '/') return refuse("it names a folder, not a file");
  // Compares whole components, so "a..b" passes and "a/../b" does not. For "saves/slot1.json" the
  // spans are 0 to 5 and 6 to 16, and start = 17 ends the loop.
  for (size_t start = 0; start <= rel.size();) {
    const size_t end = std::min(rel.find('/', start), rel.size());
    if (rel.substr(start, end - start) == "..") return refuse("it climbs out of the data folder");
    start = end + 1;
  }
  const fs::path candidate = (dataDir_ / fs::path(rel)).lexically_normal();
  // Normalising turns "saves/." into "saves/", whose filename is empty.
  if (candidate.filename().empty() || candidate.filename() == ".") return refuse("it names a folder, not a file");

  // Links inside the folder may point anywhere: compare where both really lead.
  std::error_code ec;
  // weakly_canonical resolves the part of a path that exists and keeps the rest, so a file not yet
  // written can be checked too.
  const fs::path root = fs::weakly_canonical(dataDir_, ec);
  if (ec) return refuse("the data folder cannot be resolved: " + ec.message());
  const fs::path real = fs::weakly_canonical(candidate, ec);
  if (ec) return refuse("it cannot be resolved: " + ec.message());
  // Goes component by component, so /database is not taken for something inside /data. Reaching
  // the end of `real` along with `root` means the name leads to the folder itself.
  auto [r, p] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (r != root.end() || p == real.end()) return refuse("it leads outside the data folder");
  return candidate;
}

std::optional<std::string> DataFiles::read(std::string_view name) const {
  const auto path = resolve(name);
  if (!path) return std::nullopt;
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (!isMissing(errno)) log::errorf("Cannot read {}: {}", path->string(), errnoText(errno));
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    log::errorf("Cannot read {}: it is not a regular file", path->string());
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  // The size is only a hint for the allocation: the loop reads until end of file, even if the file
  // grows or shrinks meanwhile.
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      log::errorf("Cannot read {}: {}", path->string(), errnoText(errno));
      ::close(fd);
      return std::nullopt;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

bool DataFiles::write(std::string_view name, std::string_view text) {
  const auto path = resolve(name);
  if (!path) return false;
  const fs::path dir = path->parent_path();
  auto fail = [&](std::string_view what, int err) {
    log::errorf("Cannot write {}: {}: {}", path->string(), what, errnoText(err));
    return false;
  };
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail("cannot make its folder", ec.value());

  // The temporary sits beside the target so the final rename stays on one file system.
  static std::atomic<unsigned> counter{0};
  fs::path tmp;
  int fd = -1;
  // O_EXCL creates the file or fails, so a leftover from an earlier process with the same pid is
  // not reused; the counter gives the next attempt a new name.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = dir / fmt::format(".{}.tmp-{}-{}", path->filename().string(), ::getpid(), counter++);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return fail("cannot create a temporary file", errno);
  }
  if (fd < 0) return fail("cannot create a temporary file", EEXIST);

  int err = 0;
  // The text must be on disk before the rename, or a crash could leave the real name pointing at
  // an incomplete file. If the target is a link, the rename replaces the link and not the file it
  // leads to.
  bool ok = syncAndClose(fd, writeAll(fd, text, err), err);
  if (ok && ::rename(tmp.c_str(), path->c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return fail("writing failed", err);
  }
  // The new text is already in place here, so false now means only that its durability is in
  // doubt.
  if (!syncFolder(dir, err)) return fail("the new content may not survive a power cut", err);
  return true;
}

bool DataFiles::append(std::string_view name, std::string_view text) {
  const auto path = resolve(name);
  if (!path) return false;
  auto fail = [&](std::string_view what, int err) {
    log::errorf("Cannot append to {}: {}: {}", path->string(), what, errnoText(err));
    return false;
  };
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  if (ec) return fail("cannot make its folder", ec.value());
  // Must be asked before open, because O_CREAT makes the file exist. Only a new file adds a folder
  // entry that needs syncing.
  const bool existed = pathTaken(*path);
  const int fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return fail("cannot open it", errno);
  int err = 0;
  const bool ok = syncAndClose(fd, writeAll(fd, text, err), err);
  if (!ok) return fail("writing failed", err);
  if (!existed && !syncFolder(path->parent_path(), err)) return fail("the new file may not survive a power cut", err);
  return true;
}

bool DataFiles::exists(std::string_view name) const {
  const auto path = resolve(name);
  if (!path) return false;
  std::error_code ec;
  // Errors, such as a folder that may not be searched, go into `ec` and read as false instead of
  // throwing.
  return fs::is_regular_file(*path, ec);
}

bool DataFiles::remove(std::string_view name) {
  const auto path = resolve(name);
  if (!path) return false;
  if (::unlink(path->c_str()) == 0) return true;
  if (!isMissing(errno)) log::errorf("Cannot remove {}: {}", path->string(), errnoText(errno));
  return false;
}

std::optional<fs::path> DataFiles::keepAside(std::string_view name) {
  const auto path = resolve(name);
  if (!path) return std::nullopt;
  std::string error;
  auto moved = moveAside(*path, error);
  if (!moved) log::errorf("Cannot move {} aside: {}", path->string(), error);
  return moved;
}

}  // namespace mb
