#pragma once
// The nonce pair of an Apple sign-in, which this platform does not offer: a random string of a given length over
// a 64-character alphabet (the ten digits, the upper-case letters without W, the lower-case letters, '-', '.' and
// '_'), drawn from rounds of 16 cryptographically random bytes in which each byte below 64 picks that character
// and every other byte is skipped; and the SHA-256 digest of a string's UTF-8 bytes as lower-case hex.

#include <string>
#include <string_view>

class SignInNonce {
public:
    static constexpr std::string_view Charset = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    static constexpr const char* NonPositiveLengthMessage = "Expected nonce to have positive length";

    // Sys::ArgumentOutOfRangeException (NonPositiveLengthMessage) for a length of 0 or less.
    static std::string GenerateRandomString(int length);
    static std::string GenerateSha256NonceFromRawNonce(std::string_view rawNonce);
};
