#pragma once
// UTF-8 to code points for interface text.
#include <string>
#include <string_view>

namespace mb {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Every malformed sequence (stray continuation bytes, truncated or overlong forms,
// surrogates, values past U+10FFFF) becomes one U+FFFD. `errors` counts them.
std::u32string decodeUtf8(std::string_view text, int* errors = nullptr);

// The same, writing one error line for a string with any malformed bytes.
std::u32string decodeUtf8Logged(std::string_view text);

std::string encodeUtf8(std::u32string_view text);

}  // namespace mb
