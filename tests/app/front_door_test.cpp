// The README's two opening commands are the whole set-up of a fresh Debian machine: they must
// start with something such a machine already has (bash and apt, not make), and CI runs the
// very test command they show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = MB_SOURCE_DIR;

std::vector<std::string> lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string trimmed(std::string s) {
  const size_t first = s.find_first_not_of(' ');
  const size_t last = s.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// The commands of the README's first code block, each without its trailing comment.
std::vector<std::string> openingCommands() {
  std::vector<std::string> commands;
  bool inside = false;
  for (const std::string& line : lines(kSource / "README.md")) {
    if (!inside) {
      inside = line.rfind("```", 0) == 0;
      continue;
    }
    if (line.rfind("```", 0) == 0) break;
    const size_t comment = line.find(" #");
    const std::string command = trimmed(line.substr(0, comment));
    if (!command.empty()) commands.push_back(command);
  }
  return commands;
}

std::string firstWord(const std::string& command) { return command.substr(0, command.find(' ')); }

TEST(FrontDoor, TheOpeningCommandsStartWithTheRepositorysInstallerThenMake) {
  const std::vector<std::string> commands = openingCommands();
  ASSERT_EQ(commands.size(), 2u) << "one command builds and starts the game, one builds and runs the tests";
  EXPECT_NE(commands[0].find("make run"), std::string::npos) << commands[0];
  EXPECT_NE(commands[1].find("make test"), std::string::npos) << commands[1];
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    // A fresh Debian 12 has bash and apt but no make: the first program comes with the clone.
    const fs::path program = kSource / firstWord(command);
    ASSERT_TRUE(fs::is_regular_file(program)) << "not a file of the repository: " << firstWord(command);
    EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
    const std::vector<std::string> script = lines(program);
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script[0], "#!/usr/bin/env bash");
    EXPECT_LT(command.find("&&"), command.find("make")) << "make runs only once the installer has succeeded";
  }
  std::ifstream installer(kSource / "tools/install-deps");
  std::stringstream text;
  text << installer.rdbuf();
  EXPECT_NE(text.str().find("build-essential"), std::string::npos) << "the installer brings make along";
}

TEST(FrontDoor, CiRunsTheReadmesTestCommand) {
  const std::vector<std::string> commands = openingCommands();
  ASSERT_EQ(commands.size(), 2u);
  const std::vector<std::string> ci = lines(kSource / ".ci/run");
  bool found = false;
  for (const std::string& line : ci) found = found || trimmed(line) == commands[1];
  EXPECT_TRUE(found) << ".ci/run does not run: " << commands[1];
}

// tools/install-deps on a machine where none of its packages is installed yet, with the
// system's tools replaced by stand-ins that write down what they were asked.
class InstallerTest : public ::testing::Test {
 protected:
  struct Machine {
    bool root;
    bool sudo;
    bool installed;  // every package already there
  };
  struct Outcome {
    mb::test::ProcessResult run;
    std::vector<std::string> calls;  // "apt-get ..." and "sudo apt-get ..." lines
  };

  void tool(const std::string& name, const std::string& body) {
    const fs::path file = bin / name;
    std::ofstream(file) << "#!" << bash << "\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }

  Outcome install(const Machine& m) {
    fs::remove_all(bin);
    fs::create_directories(bin);
    const fs::path calls = dir / "calls";
    fs::remove(calls);
    fs::create_symlink("/usr/bin/grep", bin / "grep");
    tool("id", m.root ? "echo 0" : "echo 1000");
    tool("dpkg-query", m.installed ? "printf installed" : "exit 1");
    tool("apt-get", "echo \"apt-get $*\" >> " + calls.string());
    if (m.sudo) tool("sudo", "printf 'sudo ' >> " + calls.string() + "; exec \"$@\"");
    mb::test::ProcessOptions options;
    options.env["PATH"] = bin.string();  // nothing else: no sudo unless the stand-in is there
    Outcome o{mb::test::runProcess({bash, (kSource / "tools/install-deps").string()}, options), {}};
    std::ifstream in(calls);
    for (std::string line; std::getline(in, line);) o.calls.push_back(line);
    return o;
  }

  mb::test::TempDir dir;
  fs::path bin = dir / "bin";
  std::string bash = fs::exists("/usr/bin/bash") ? "/usr/bin/bash" : "/bin/bash";
};

TEST_F(InstallerTest, InstallsAsRootOrThroughSudoAndSaysSoWhenItCannot) {
  const Outcome root = install({.root = true, .sudo = false, .installed = false});
  EXPECT_EQ(root.run.status, 0) << root.run.err;
  ASSERT_EQ(root.calls.size(), 2u);
  EXPECT_EQ(root.calls[0], "apt-get update -qq");
  EXPECT_EQ(root.calls[1].rfind("apt-get install -y", 0), 0u) << root.calls[1];
  for (const char* package : {" build-essential", " cmake", " libsdl2-dev", " libgtest-dev"})
    EXPECT_NE(root.calls[1].find(package), std::string::npos) << package;

  const Outcome user = install({.root = false, .sudo = true, .installed = false});
  EXPECT_EQ(user.run.status, 0) << user.run.err;
  ASSERT_EQ(user.calls.size(), 2u);
  EXPECT_EQ(user.calls[0], "sudo apt-get update -qq");
  EXPECT_EQ(user.calls[1].rfind("sudo apt-get install -y", 0), 0u) << user.calls[1];

  const Outcome stuck = install({.root = false, .sudo = false, .installed = false});
  EXPECT_EQ(stuck.run.status, 1);
  EXPECT_NE(stuck.run.err.find("need root or sudo"), std::string::npos) << stuck.run.err;
  EXPECT_TRUE(stuck.calls.empty());

  const Outcome ready = install({.root = false, .sudo = false, .installed = true});
  EXPECT_EQ(ready.run.status, 0) << ready.run.err;
  EXPECT_TRUE(ready.calls.empty());
  EXPECT_EQ(ready.run.out + ready.run.err, "") << "quick and silent when everything is there";
}

}  // namespace
