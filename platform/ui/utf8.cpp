/*
 * Converts interface text between UTF-8 bytes and code points; input that cannot be represented
 * becomes U+FFFD instead of stopping the conversion. The decoder takes one sequence at a time: the
 * lead byte fixes its length, the continuation bytes fill in the value, and a range check accepts
 * or replaces the result. The logged variant encodes its repaired output again, so the log line
 * shows the text with the replacements in it.
 */
#include "platform/utf8.h"

#include <algorithm>

#include "platform/log.h"

namespace mb {

std::u32string decodeUtf8(std::string_view text, int* errors) {
  std::u32string out;
  // Each code point uses up at least one byte, so the byte count is an upper bound and the pushes
  // never reallocate.
  out.reserve(text.size());
  int bad = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t least = 0;  // smallest value this length may encode (no overlong forms)
    if ((b & 0xE0) == 0xC0) {
      length = 2, cp = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3, cp = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4, cp = b & 0x07, least = 0x10000;
    }
    size_t used = 1;
    // The length is still 0 for a stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 and up;
    // such a byte is replaced alone, with `used` at 1.
    bool ok = length > 0;
    for (; ok && static_cast<int>(used) < length; ++used) {
      // The byte that breaks a sequence is not counted in `used`, so it is decoded afresh: E2 82
      // 41 gives one U+FFFD, then "A".
      if (i + used >= n || (s[i + used] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (s[i + used] & 0x3F);
    }
    if (ok && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out.push_back(cp);
      i += used;
    } else {
      out.push_back(kReplacementCharacter);
      ++bad;
      // Skip the lead byte and the continuation bytes that belonged to it.
      i += std::max<size_t>(used, 1);
    }
  }
  if (errors) *errors = bad;
  return out;
}

std::u32string decodeUtf8Logged(std::string_view text) {
  int errors = 0;
  std::u32string out = decodeUtf8(text, &errors);
  if (errors > 0) {
    std::string shown = encodeUtf8(out);
    if (shown.size() > 60) shown = shown.substr(0, 60) + "...";
    log::errorf("Text with {} malformed UTF-8 sequence(s), shown with U+FFFD: \"{}\"", errors, shown);
  }
  return out;
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // Replacing before the length is chosen sends a bad value down the three-byte branch, as EF BF
    // BD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace mb
