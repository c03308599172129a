#pragma once
// The one reading of a web address that every part of the client shares: which addresses may be handed to the
// system browser, whether an address carries user information ("user:password@host") and the form of an address
// that a log line may print.
//
// An address is read as scheme ":" "//" authority, then the path, query and fragment; the authority ends at the
// first "/", "?" or "#", and its user information is everything up to its last "@".

#include <string>
#include <string_view>

namespace Sys {

class WebAddress {
public:
    // An absolute http or https address (the scheme in any case) with a host, and no space or control character
    // (no byte up to 0x20, nor 0x7f) anywhere in it.
    static bool IsOpenable(std::string_view address) noexcept;
    // Whether the address's authority carries user information (an "@" in it). False for a text without
    // "scheme://".
    static bool HasUserInfo(std::string_view address) noexcept;
    // The address with its user information left out ("http://u:p@host/x" gives "http://host/x"); any other text
    // as it is.
    static std::string WithoutUserInfo(std::string_view address);
    // What a log line may print of an outside address: without user information, control characters written as
    // "\xNN", and at most 300 bytes (longer ones end in "...").
    static std::string ForLog(std::string_view address);
};

}  // namespace Sys
