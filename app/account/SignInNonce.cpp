/*
 * Offers two independent helpers without state: one draws a random string, the other hashes a
 * string.
 */
#include "app/account/SignInNonce.h"

#include <array>
#include <cstdint>

#include "platform/core/Exception.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Random.h"

static_assert(SignInNonce::Charset.size() == 64, "each byte below 64 names one character");

std::string SignInNonce::GenerateRandomString(int length) {
    if (length <= 0) throw Sys::ArgumentOutOfRangeException(NonPositiveLengthMessage);
    std::string result;
    result.reserve(static_cast<std::size_t>(length));
    int remaining = length;
    std::array<std::uint8_t, 16> round{};
    while (remaining > 0) {
        Crypto::FillRandom(round);
        for (std::uint8_t byte : round) {
            if (remaining == 0) break;
            // Bytes of 64 and above are skipped, so each character stays equally likely. A quarter
            // of the 256 byte values pass, about 4 per round of 16, so a length of 32 takes about
            // eight rounds.
            if (byte >= Charset.size()) continue;
            result.push_back(Charset[byte]);
            --remaining;
        }
    }
    return result;
}

std::string SignInNonce::GenerateSha256NonceFromRawNonce(std::string_view rawNonce) {
    return Crypto::Sha256Hex(rawNonce);
}
