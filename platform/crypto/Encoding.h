#pragma once
// Byte encodings used around the ciphers: Base64, URI data-string escaping and UTF-16LE.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Crypto {

// Standard alphabet, padded with '='.
std::string Base64Encode(std::span<const std::uint8_t> data);
// Accepts the padded standard form; spaces, tabs and line breaks are skipped. Anything else (a foreign character,
// a wrong length or misplaced padding) raises Sys::FormatException.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

// Percent-escapes every byte but the unreserved characters (letters, digits, '-', '_', '.', '~'), with upper-case
// hexadecimal digits ("+" becomes "%2B"). Non-ASCII text is escaped byte by byte of its UTF-8 form.
std::string EscapeDataString(std::string_view text);
// Replaces every "%XX" (two hexadecimal digits) by its byte; any other '%' stays as it is.
std::string UnescapeDataString(std::string_view text);

// UTF-8 to UTF-16LE without byte-order mark. Ill-formed UTF-8 becomes U+FFFD (as Sys::Utf8ToUtf16).
std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text);
// UTF-16LE to UTF-8. Unpaired surrogates and an odd last byte become U+FFFD.
std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes);

}  // namespace Crypto
