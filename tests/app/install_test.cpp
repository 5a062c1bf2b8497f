// The installed game: `cmake --install` of this build tree into a staging folder (DESTDIR) lays
// out what a desktop needs under /usr, and the program played from there, in another working
// folder, finds its data beside itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Installs this build tree with prefix /usr under `destdir`; the installed /usr.
fs::path install(const fs::path& destdir) {
  mb::test::ProcessOptions o;
  o.env["DESTDIR"] = destdir.string();
  const auto r = mb::test::runProcess({MB_CMAKE_COMMAND, "--install", MB_BUILD_DIR, "--prefix", "/usr"}, o);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  return destdir / "usr";
}

// Width and height from a PNG's header (signature, then the IHDR chunk); {0, 0} if it is none.
std::array<uint32_t, 2> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {0, 0};
  if (std::string(head.begin(), head.begin() + 8) != "\x89PNG\r\n\x1a\n" ||
      std::string(head.begin() + 12, head.begin() + 16) != "IHDR")
    return {0, 0};
  auto big = [&](int at) {
    return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
           head[at + 3];
  };
  return {big(16), big(20)};
}

TEST(Install, LaysOutTheGameItsDataDesktopEntryIconsAndManualUnderUsr) {
  mb::test::TempDir stage;
  const fs::path usr = install(stage.path());

  struct File {
    const char* path;
    bool executable;
  };
  for (const File& f :
       {File{"bin/merge-bastion", true}, File{"share/merge-bastion/levels.json", false},
        File{"share/merge-bastion/settings.json", false}, File{"share/merge-bastion/sounds", false},
        File{"share/applications/merge-bastion.desktop", false},
        File{"share/man/man6/merge-bastion.6.gz", false}}) {
    SCOPED_TRACE(f.path);
    ASSERT_TRUE(fs::exists(usr / f.path));
    EXPECT_EQ((fs::status(usr / f.path).permissions() & fs::perms::owner_exec) != fs::perms::none,
              f.executable || fs::is_directory(usr / f.path));
  }
  // Only the game: no test, bench or tool binary; and nothing outside /usr.
  std::set<std::string> programs;
  for (const auto& entry : fs::directory_iterator(usr / "bin"))
    programs.insert(entry.path().filename().string());
  EXPECT_EQ(programs, std::set<std::string>{"merge-bastion"});
  for (const auto& entry : fs::directory_iterator(stage.path())) EXPECT_EQ(entry.path().filename(), "usr");

  for (const uint32_t size : {48u, 64u, 128u, 256u}) {
    SCOPED_TRACE(size);
    const fs::path icon = usr / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) /
                          "apps/merge-bastion.png";
    EXPECT_EQ(pngSize(icon), (std::array<uint32_t, 2>{size, size}));
  }

  const fs::path desktop = usr / "share/applications/merge-bastion.desktop";
  const auto valid = mb::test::runProcess({"/usr/bin/desktop-file-validate", desktop.string()});
  EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
  EXPECT_EQ(valid.out + valid.err, "") << "not even a hint";
  std::ifstream entryFile(desktop);
  const std::string entry((std::istreambuf_iterator<char>(entryFile)), {});
  for (const char* line : {"\nExec=merge-bastion\n", "\nIcon=merge-bastion\n", "\nTerminal=false\n",
                           "\nType=Application\n", "\nName=Merge Bastion\n", "\nName[zh_CN]=合并堡垒\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;

  // The manual is the installed program's own --help: every option it lists is on the page.
  const auto page =
      mb::test::runProcess({"/usr/bin/gzip", "-dc", (usr / "share/man/man6/merge-bastion.6.gz").string()});
  ASSERT_EQ(page.status, 0) << page.err;
  EXPECT_EQ(page.out.rfind(".TH MERGE\\-BASTION 6 ", 0), 0u) << page.out.substr(0, 80);
  const auto help = mb::test::runProcess({(usr / "bin/merge-bastion").string(), "--help"});
  ASSERT_EQ(help.status, 0);
  const std::regex option(R"(\n  (--[a-z-]+))");
  int options = 0;
  for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it, ++options) {
    std::string onPage = (*it)[1];
    for (size_t at = 0; (at = onPage.find('-', at)) != std::string::npos; at += 2) onPage.insert(at, "\\");
    EXPECT_NE(page.out.find("\\fB" + onPage + "\\fR"), std::string::npos) << onPage;
  }
  EXPECT_GE(options, 15);
}

TEST(Install, TheInstalledGamePlaysFromAnotherFolderWithItsOwnData) {
  mb::test::TempDir stage;
  const fs::path usr = install(stage.path());
  mb::test::TempDir elsewhere;
  mb::test::ProcessOptions o;
  o.workingDir = elsewhere.path().string();
  o.env["MB_ASSETS_DIR"] = std::nullopt;
  const auto r = mb::test::runProcess({(usr / "bin/merge-bastion").string(), "--headless", "--autoplay", "2",
                                       "--seed", "5", "--data-dir", (elsewhere / "data").string()},
                                      o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
  EXPECT_NE(r.out.find("\"attempt\":2"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(elsewhere / "data/prefs.db"));
  // The data was read from the staged tree (a moved prefix), not from where it was built.
  std::ifstream log(elsewhere / "data/log.txt");
  const std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("Assets from " + fs::canonical(usr / "share/merge-bastion").string() + "\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Asset missing"), std::string::npos) << text;
}

}  // namespace
