/*
 * Checks PBKDF2 with HMAC-SHA1 against published vectors, and checks that zero iterations or a
 * zero output length are refused.
 */
#include "platform/crypto/Kdf.h"

#include <gtest/gtest.h>

#include "platform/core/Exception.h"
#include "platform/crypto/Hash.h"
#include "tests/platform/crypto/TestHex.h"

using namespace Crypto;
using CryptoTest::Bytes;

// RFC 6070 (vector 4, with 16,777,216 iterations, is left out for time).
TEST(KdfTest, MatchesTheRfc6070Vectors) {
    struct Case {
        std::string password;
        std::string salt;
        unsigned iterations;
        std::size_t length;
        const char* hex;
    };
    // The 25-byte case exceeds the 20 bytes of one SHA-1 result, so a second block must be derived
    // and cut. The last case gives its string lengths, 9 and 5, explicitly, because construction
    // from a plain literal would stop at the zero byte.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        // The view carries its own length, so a zero byte inside the password reaches the
        // function.
        EXPECT_EQ(ToHexLower(Pbkdf2HmacSha1(std::string_view(c.password), Bytes(c.salt), c.iterations, c.length)),
                  c.hex)
            << c.password << " " << c.iterations;
    }
}

// Each call breaks only one rule, so neither check can hide behind the other.
TEST(KdfTest, ZeroIterationsOrLengthAreRejected) {
    EXPECT_THROW(Pbkdf2HmacSha1("p", Bytes("salt"), 0, 16), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(Pbkdf2HmacSha1("p", Bytes("salt"), 1, 0), Sys::ArgumentOutOfRangeException);
}
