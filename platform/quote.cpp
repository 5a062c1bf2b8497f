/*
 * Quotes an argument for an error line, first choosing how many bytes to show, then escaping them
 * one by one.
 */
#include "platform/quote.h"

namespace mb {

std::string quoteArg(std::string_view text) {
  size_t shown = text.size();
  if (shown > kQuotedArgMaxBytes) {
    // text[shown] is the first byte left out. If a three-byte character starts at 79, the cut
    // moves from 80 back to 79.
    shown = kQuotedArgMaxBytes;
    // Back off to the start of a character: UTF-8 continuation bytes are 10xxxxxx.
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  for (size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c == '\\' || c == '\'') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  if (shown < text.size()) return out + "…' (" + std::to_string(text.size()) + " bytes)";
  return out + "'";
}

}  // namespace mb
