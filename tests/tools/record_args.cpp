// Stands in for the browser opener: writes each argument on its own line to the file
// named by MB_RECORD_ARGS_TO (written aside, then renamed, so readers see it whole).
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* target = std::getenv("MB_RECORD_ARGS_TO");
  if (!target) return 1;
  const std::string temp = std::string(target) + ".part";
  FILE* f = std::fopen(temp.c_str(), "w");
  if (!f) return 1;
  std::fprintf(f, "%d\n", argc - 1);
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fclose(f);
  return std::rename(temp.c_str(), target) == 0 ? 0 : 1;
}
