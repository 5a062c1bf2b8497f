// A preference store that cannot be written — a read-only file or folder, a full disk — is
// left exactly as it is, its values are played with and the session's changes live in memory;
// only damage moves a store aside. The faults are real: each case runs in a child process with
// its own mount namespace, where the data folder (or the file) is bind-mounted read-only or is a
// tiny tmpfs filled to the brim. Mounts end with the child.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"
#include "platform/storage.h"
#include "support/temp_dir.h"

namespace mb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string failed(const std::string& what) { return what + ": " + std::strerror(errno); }

// Root of a private mount namespace: directly when this process may mount, else as root of a
// new user namespace mapped onto this user.
std::string enterMountNamespace() {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return failed("unshare");
    writeText("/proc/self/setgroups", "deny");
    writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failed("private mounts");
  return {};
}

// Makes `path` (a file or a folder) read-only for this namespace, root included.
std::string bindReadOnly(const fs::path& path) {
  if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return failed("bind " + path.string());
  struct statvfs st {};
  statvfs(path.c_str(), &st);
  unsigned long flags = MS_BIND | MS_REMOUNT | MS_RDONLY;  // keeping the flags a user namespace may not drop
  if (st.f_flag & ST_NOSUID) flags |= MS_NOSUID;
  if (st.f_flag & ST_NODEV) flags |= MS_NODEV;
  if (st.f_flag & ST_NOEXEC) flags |= MS_NOEXEC;
  if (mount(nullptr, path.c_str(), nullptr, flags, nullptr) != 0) return failed("read-only " + path.string());
  const fs::path probe = fs::is_directory(path) ? path / "probe" : path;
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd >= 0 || errno != EROFS) {
    if (fd >= 0) close(fd);
    return "the read-only mount still takes writes";
  }
  return {};
}

// A small tmpfs over `dir`, holding copies of the files in `from`, with every byte left taken.
std::string fullDisk(const fs::path& dir, const fs::path& from) {
  fs::create_directories(dir);
  if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0) return failed("tmpfs");
  for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), dir / e.path().filename());
  const int fd = open((dir / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return failed("filler");
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  const int full = errno;
  close(fd);
  if (full != ENOSPC) return "filling the disk ended with " + std::string(std::strerror(full));
  return {};
}

// Runs `setup` then `body` in a child in its own mount namespace; returns what the body
// reported, or {"unsupported": why} when the namespace or the fault cannot be made here.
json isolated(const std::function<std::string()>& setup, const std::function<json()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {{"unsupported", failed("pipe")}};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string why = enterMountNamespace();
    if (why.empty()) why = setup();
    const std::string report = (why.empty() ? body() : json{{"unsupported", why}}).dump();
    size_t done = 0;
    while (done < report.size()) {
      const ssize_t w = ::write(fds[1], report.data() + done, report.size() - done);
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
    return {{"crashed", "the child ended with status " + std::to_string(status)}};
  return json::parse(text);
}

// A returning player's progress, written and closed cleanly.
void writeProgress(const fs::path& dir) {
  auto store = PrefStore::open(dir);
  store->setInt("LM_CurrentLevel", 7);
  store->setFloat("TotalCurrencyKey", 120.5f);
  store->setInt("Unit_Case0", 2);
  store->setInt("Unit_Level0", 3);
  store->setInt("Unit_StarsLevel0", 2);
  store->setString("PlayerUsername", "Knight");
}

json logLines(const LogCapture& capture) {
  json lines = json::array();
  for (const LogLine& l : capture.lines())
    lines.push_back(
        {{"warning", l.level == LogLevel::Warning}, {"error", l.level == LogLevel::Error}, {"text", l.text}});
  return lines;
}

json badFiles(const fs::path& dir) {
  json out = json::array();
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".bad-") != std::string::npos)
      out.push_back(e.path().filename().string());
  return out;
}

// Opens the store on `data` as the game would, reads the progress, plays on (a purchase's
// group in a batch, a level won) and reports what it saw, said and left on disk.
json playOn(const fs::path& data) {
  const fs::path file = data / PrefStore::kFileName;
  const bool existed = fs::exists(file);
  const std::string before = existed ? slurp(file) : "";
  json r;
  LogCapture capture;
  {
    auto store = PrefStore::open(data);
    r["persistent"] = store->persistent();
    r["level"] = store->getInt("LM_CurrentLevel", 1);
    r["coins"] = store->getFloat("TotalCurrencyKey", 50.f);
    r["unit"] = {store->getInt("Unit_Case0", -1), store->getInt("Unit_Level0", 1),
                 store->getInt("Unit_StarsLevel0", 1)};
    r["name"] = store->getString("PlayerUsername", "");
    r["opening"] = logLines(capture);
    capture.clear();
    {
      PrefsBatch purchase(*store);
      store->setInt("Unit_Case1", 4);
      store->setInt("Unit_Level1", 1);
      store->setInt("Unit_StarsLevel1", 1);
      store->setFloat("TotalCurrencyKey", store->getFloat("TotalCurrencyKey", 50.f) - 20.f);
    }
    store->setInt("LM_CurrentLevel", store->getInt("LM_CurrentLevel", 1) + 1);
    r["played"] = {store->getInt("Unit_Case1", -1), store->getFloat("TotalCurrencyKey", -1.f),
                   store->getInt("LM_CurrentLevel", -1)};
    r["playing"] = logLines(capture);
  }
  r["untouched"] = existed ? fs::exists(file) && slurp(file) == before : !fs::exists(file);
  r["bad"] = badFiles(data);
  return r;
}

struct FaultCase {
  const char* name;
  bool progress;       // the player's store is there before the fault
  const char* reason;  // the cause the warning names
  std::function<std::string(const fs::path& data, const fs::path& prepared)> fault;
};

TEST(PrefStoreFaults, AStoreThatCannotBeWrittenIsReadLeftAsItIsAndPlayedOnInMemory) {
  const FaultCase cases[] = {
      {"read-only store file", true, "it is read-only",
       [](const fs::path& data, const fs::path&) { return bindReadOnly(data / PrefStore::kFileName); }},
      {"read-only data folder", true, "its folder cannot be written",
       [](const fs::path& data, const fs::path&) { return bindReadOnly(data); }},
      {"read-only data folder with no store yet", false, "its folder cannot be written",
       [](const fs::path& data, const fs::path&) { return bindReadOnly(data); }},
      {"full disk", true, "the disk is full",
       [](const fs::path& data, const fs::path& prepared) { return fullDisk(data, prepared); }},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path data = dir / "data", prepared = dir / "prepared";
    fs::create_directories(data);
    fs::create_directories(prepared);
    if (c.progress) {
      writeProgress(data);
      writeProgress(prepared);
    }
    const fs::path file = data / PrefStore::kFileName;
    const std::string original = c.progress ? slurp(file) : "";

    const json r = isolated([&] { return c.fault(data, prepared); }, [&] { return playOn(data); });
    if (r.contains("unsupported")) GTEST_SKIP() << "no private mounts here: " << r["unsupported"];
    ASSERT_FALSE(r.contains("crashed")) << r["crashed"];

    EXPECT_FALSE(r["persistent"].get<bool>());
    if (c.progress) {
      EXPECT_EQ(r["level"], 7) << "the player's progress is read, not reset";
      EXPECT_FLOAT_EQ(r["coins"].get<float>(), 120.5f);
      EXPECT_EQ(r["unit"], json({2, 3, 2}));
      EXPECT_EQ(r["name"], "Knight");
    } else {
      EXPECT_EQ(r["level"], 1);
    }
    ASSERT_EQ(r["opening"].size(), 1u) << r["opening"].dump();
    EXPECT_TRUE(r["opening"][0]["warning"].get<bool>()) << r["opening"].dump();
    EXPECT_NE(r["opening"][0]["text"].get<std::string>().find(file.string()), std::string::npos);
    EXPECT_NE(r["opening"][0]["text"].get<std::string>().find(c.reason), std::string::npos)
        << r["opening"].dump();
    EXPECT_EQ(r["played"], json({4, (c.progress ? 120.5f : 50.f) - 20.f, c.progress ? 8 : 2}))
        << "the session plays on in memory";
    EXPECT_EQ(r["playing"].size(), 0u) << r["playing"].dump();
    EXPECT_TRUE(r["untouched"].get<bool>()) << "the store file was changed";
    EXPECT_EQ(r["bad"], json::array()) << "nothing is moved aside";

    // Back on a sound disk, the next run finds the progress exactly as it was.
    if (c.progress) {
      EXPECT_EQ(slurp(file), original);
      LogCapture capture;
      auto store = PrefStore::open(data);
      EXPECT_TRUE(store->persistent());
      EXPECT_EQ(store->getInt("LM_CurrentLevel"), 7);
      EXPECT_EQ(store->getInt("Unit_Case1", -1), -1);
      EXPECT_EQ(capture.lines().size(), 0u);
    }
  }
}

TEST(PrefStoreFaults, ADamagedStoreBehindAFullDiskIsStillMovedAside) {
  test::TempDir dir;
  const fs::path data = dir / "data", prepared = dir / "prepared";
  fs::create_directories(prepared);
  writeProgress(prepared);
  {
    // Wreck every page after the header, so the integrity check fails but the header is sound.
    const fs::path f = prepared / PrefStore::kFileName;
    std::string bytes = slurp(f);
    ASSERT_GT(bytes.size(), 4096u);
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
    std::ofstream(f, std::ios::binary) << bytes;
  }
  const json r = isolated([&] { return fullDisk(data, prepared); },
                          [&] {
                            LogCapture capture;
                            auto store = PrefStore::open(data);
                            return json{{"level", store->getInt("LM_CurrentLevel", 1)},
                                        {"log", logLines(capture)},
                                        {"bad", badFiles(data)}};
                          });
  if (r.contains("unsupported")) GTEST_SKIP() << "no private mounts here: " << r["unsupported"];
  ASSERT_FALSE(r.contains("crashed")) << r["crashed"];
  ASSERT_EQ(r["log"].size(), 1u) << r["log"].dump();
  EXPECT_TRUE(r["log"][0]["error"].get<bool>());
  EXPECT_NE(r["log"][0]["text"].get<std::string>().find("prefs.db.bad-"), std::string::npos)
      << r["log"].dump();
  ASSERT_GE(r["bad"].size(), 1u);
  EXPECT_EQ(r["level"], 1);
}

TEST(PrefStoreFaults, ADiskThatFillsDuringPlayKeepsTheLastCommittedGroupsWhole) {
  test::TempDir dir;
  const fs::path data = dir / "data";
  const json r = isolated(
      [&] {
        fs::create_directories(data);
        return mount("tmpfs", data.c_str(), "tmpfs", 0, "size=1m") == 0 ? std::string() : failed("tmpfs");
      },
      [&] {
        json out;
        std::vector<int> committed;
        LogCapture capture;
        int played = 0;
        {
          auto store = PrefStore::open(data);
          store->onCommit([&](const std::vector<std::string>& keys) {
            for (const std::string& k : keys)
              if (k == "group") committed.push_back(played);
          });
          const std::string block(4096, 'x');
          const int fd = open((data / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
          // Groups of three keys plus a big value, while a filler eats the disk, until the store
          // gives up on the file.
          for (played = 0; played < 400 && store->persistent(); ++played) {
            PrefsBatch group(*store);
            const int slot = played % 4;
            store->setInt("Unit_Case" + std::to_string(slot), played);
            store->setInt("Unit_Level" + std::to_string(slot), played);
            store->setString("note", std::string(2000, static_cast<char>('a' + played % 26)));
            store->setInt("Unit_StarsLevel" + std::to_string(slot), played);
            store->setInt("group", played);
            for (int i = 0; i < 8; ++i) (void)!::write(fd, block.data(), block.size());
          }
          close(fd);
          out["played"] = played;
          out["persistent"] = store->persistent();
          out["inMemory"] = store->getInt("group", -1);
          store->setInt("after", 1);
          out["after"] = store->getInt("after", -1);
          out["log"] = logLines(capture);
        }
        fs::remove(data / "filler");
        capture.clear();
        auto reopened = PrefStore::open(data);
        out["reopenLog"] = logLines(capture);
        out["committed"] = committed;
        out["fileGroup"] = reopened->getInt("group", -1);
        json slots = json::array();
        for (int slot = 0; slot < 4; ++slot)
          slots.push_back({reopened->getInt("Unit_Case" + std::to_string(slot), -1),
                           reopened->getInt("Unit_Level" + std::to_string(slot), -1),
                           reopened->getInt("Unit_StarsLevel" + std::to_string(slot), -1)});
        out["slots"] = slots;
        out["bad"] = badFiles(data);
        return out;
      });
  if (r.contains("unsupported")) GTEST_SKIP() << "no private mounts here: " << r["unsupported"];
  ASSERT_FALSE(r.contains("crashed")) << r["crashed"];

  ASSERT_FALSE(r["persistent"].get<bool>()) << "the disk never filled";
  const int played = r["played"];
  EXPECT_EQ(r["inMemory"], played - 1) << "the session keeps every change in memory";
  EXPECT_EQ(r["after"], 1);
  ASSERT_EQ(r["log"].size(), 1u) << r["log"].dump();
  EXPECT_TRUE(r["log"][0]["warning"].get<bool>());
  EXPECT_NE(r["log"][0]["text"].get<std::string>().find("kept in memory"), std::string::npos);

  // The file holds exactly the groups committed before the fault, each whole.
  ASSERT_FALSE(r["committed"].empty()) << "no group reached the file before the disk filled";
  const int last = r["committed"].back();
  EXPECT_LT(last, played - 1);
  EXPECT_EQ(r["fileGroup"], last);
  for (int slot = 0; slot < 4; ++slot) {
    const int newest = last - ((last - slot) % 4 + 4) % 4;
    const json want = newest < 0 ? json({-1, -1, -1}) : json({newest, newest, newest});
    EXPECT_EQ(r["slots"][static_cast<size_t>(slot)], want) << "case " << slot;
  }
  EXPECT_EQ(r["reopenLog"].size(), 0u) << r["reopenLog"].dump();
  EXPECT_EQ(r["bad"], json::array());
}

}  // namespace
}  // namespace mb
