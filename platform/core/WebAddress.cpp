/*
 * Finds the authority of an address by scanning bytes and bases the browser check, the user
 * information test and the log form on it. The public methods all rely on AuthorityStart and
 * AuthorityEnd, directly or through WithoutUserInfo, so they agree on where user information can
 * stand. Nothing is percent-decoded or normalised, and no state is kept.
 */
#include "platform/core/WebAddress.h"

#include <cstddef>

namespace Sys {
namespace {

constexpr std::size_t MaxLoggedBytes = 300;

bool IsSchemeChar(char c, bool first) noexcept {
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Where the authority starts (just after "scheme://"), or npos when the text does not begin so.
std::size_t AuthorityStart(std::string_view address) noexcept {
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (address[i] == ':') return i > 0 && address.substr(i).starts_with("://") ? i + 3 : std::string_view::npos;
        if (!IsSchemeChar(address[i], i == 0)) return std::string_view::npos;
    }
    return std::string_view::npos;
}

// Searching from start skips the two slashes of "://". An address without a path, query or
// fragment ends at its last byte.
std::size_t AuthorityEnd(std::string_view address, std::size_t start) noexcept {
    const std::size_t end = address.find_first_of("/?#", start);
    return end == std::string_view::npos ? address.size() : end;
}

bool IsControlOrSpace(char c) noexcept {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
}

// Only the scheme is folded to lower case, so expected must already be lower case.
bool SchemeIs(std::string_view scheme, std::string_view expected) noexcept {
    if (scheme.size() != expected.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = scheme[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != expected[i]) return false;
    }
    return true;
}

}  // namespace

bool WebAddress::IsOpenable(std::string_view address) noexcept {
    for (char c : address)
        if (IsControlOrSpace(c)) return false;
    const std::size_t start = AuthorityStart(address);
    if (start == std::string_view::npos) return false;
    // Drops the "://" that AuthorityStart counted in.
    const std::string_view scheme = address.substr(0, start - 3);
    if (!SchemeIs(scheme, "http") && !SchemeIs(scheme, "https")) return false;
    std::string_view authority = address.substr(start, AuthorityEnd(address, start) - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host;
    // A bracketed host holds colons of its own, so it ends at "]" and not at the first ":";
    // "[::1]:80" gives "::1".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return !host.empty();
}

bool WebAddress::HasUserInfo(std::string_view address) noexcept {
    const std::size_t start = AuthorityStart(address);
    if (start == std::string_view::npos) return false;
    const std::string_view authority = address.substr(start, AuthorityEnd(address, start) - start);
    return authority.find('@') != std::string_view::npos;
}

std::string WebAddress::WithoutUserInfo(std::string_view address) {
    const std::size_t start = AuthorityStart(address);
    if (start == std::string_view::npos) return std::string(address);
    const std::string_view authority = address.substr(start, AuthorityEnd(address, start) - start);
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(address);
    std::string text(address.substr(0, start));
    text.append(address.substr(start + at + 1));
    return text;
}

std::string WebAddress::ForLog(std::string_view address) {
    const std::string plain = WithoutUserInfo(address);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (char c : plain) {
        // Tested before each byte, so a text that comes to exactly 300 bytes gets no "...".
        if (text.size() >= MaxLoggedBytes) {
            text += "...";
            break;
        }
        const auto u = static_cast<unsigned char>(c);
        // Escaping keeps a line break in the address from starting a new log line; byte 0x0a is
        // written as "\x0a".
        if (u < 0x20 || u == 0x7f) {
            text += "\\x";
            text += Hex[u >> 4];
            text += Hex[u & 0xf];
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace Sys
