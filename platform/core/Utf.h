#pragma once
// UTF-8 / UTF-16 conversion and the runtime's UTF-16 view of text: lengths and substrings count UTF-16 code
// units, as the game's string code was written against them. Text is held as UTF-8 everywhere else.
//
// Ill-formed UTF-8 decodes to U+FFFD, one per maximal ill-formed subsequence (a truncated sequence gives one
// U+FFFD, a stray continuation byte one each); a lone surrogate in UTF-16 encodes as U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace Sys {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::string CodePointToUtf8(char32_t codePoint);  // surrogates and values beyond U+10FFFF give U+FFFD
void AppendUtf8(std::string& out, char32_t codePoint);  // the same, appended

// The length the text has in UTF-16 code units (characters beyond U+FFFF count 2).
size_t Utf16Length(std::string_view utf8);

// The runtime's Substring in UTF-16 code units: start and length must lie within the text, else
// ArgumentOutOfRangeException. Ill-formed input is read as above. A cut through a surrogate pair leaves a lone
// surrogate in the runtime; UTF-8 cannot hold one, so that half becomes U+FFFD (3 bytes) here, and the length
// in UTF-16 units of the result is still `length`.
std::string Utf16Substring(std::string_view utf8, int start);
std::string Utf16Substring(std::string_view utf8, int start, int length);

// Unicode White_Space: U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000.
bool IsWhiteSpace(char32_t c) noexcept;

// Remove leading/trailing white space, or the given characters (a set of code points, as UTF-8 or UTF-32).
// An empty set trims white space, as the runtime. Bytes that are not well-formed UTF-8 are never removed and
// are kept as they are.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
std::string Trim(std::string_view text, std::string_view chars);
std::string TrimStart(std::string_view text, std::string_view chars);
std::string TrimEnd(std::string_view text, std::string_view chars);
std::string Trim(std::string_view text, std::u32string_view chars);
std::string TrimStart(std::string_view text, std::u32string_view chars);
std::string TrimEnd(std::string_view text, std::u32string_view chars);

namespace Detail {
// Decodes one code point at text[pos]; sets `length` to the bytes read (at least 1). Ill-formed: returns
// U+FFFD with `valid` false.
char32_t DecodeUtf8(std::string_view text, size_t pos, size_t& length, bool& valid) noexcept;
}  // namespace Detail

}  // namespace Sys
