// Arguments echoed in error lines stay one short, printable line whatever was typed.
#include "platform/quote.h"

#include <gtest/gtest.h>

#include <string>

namespace mb {
namespace {

using namespace std::string_literals;

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(QuoteArg, ControlBytesAreEscapedAndLongTextIsCutWithItsLength) {
  const std::string mib(1 << 20, 'a');
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"", "''"},
      {"--fly", "'--fly'"},
      {"玩家 one", "'玩家 one'"},
      {"a\0b"s, "'a\\x00b'"},
      {"line\nnext\r\t\x1b[31m\x7f", "'line\\x0anext\\x0d\\x09\\x1b[31m\\x7f'"},
      {"it's a\\b", "'it\\'s a\\\\b'"},
      {std::string(80, 'x'), "'" + std::string(80, 'x') + "'"},
      {std::string(81, 'x'), "'" + std::string(80, 'x') + "…' (81 bytes)"},
      {mib, "'" + std::string(80, 'a') + "…' (1048576 bytes)"},
      // Cut before a character that does not fit whole (each of these is three bytes).
      {std::string(79, 'x') + "玩家", "'" + std::string(79, 'x') + "…' (85 bytes)"},
      // Escaping widens what is shown, never what is kept.
      {std::string(100, '\0'), "'" + repeated("\\x00", 80) + "…' (100 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(quoteArg(c.text), c.shown);
  }
}

}  // namespace
}  // namespace mb
