#pragma once
// Runs a program to completion and collects its exit status and output.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mb::test {

struct ProcessResult {
  int status = -1;   // exit status, or 128 + signal number
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::string input;                                       // fed to standard input
  std::map<std::string, std::optional<std::string>> env;   // nullopt removes a variable
  int timeoutSeconds = 120;                                // killed past this
};

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace mb::test
