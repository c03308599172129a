/*
 * Checks SHA-256 against published digests, then checks that feeding the same text in pieces gives
 * the same digest as hashing it at once.
 */
#include "platform/crypto/Hash.h"

#include <gtest/gtest.h>

#include "tests/platform/crypto/TestHex.h"

using namespace Crypto;

// FIPS 180-2 examples and the digest of the empty input.
TEST(HashTest, Sha256MatchesThePublishedExamples) {
    EXPECT_EQ(Sha256Hex(std::string_view("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // At 56 bytes, the padding and length field no longer fit into the first 64-byte block, so a
    // second one is needed.
    EXPECT_EQ(Sha256Hex(std::string_view("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string_view("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(HashTest, IncrementalUpdatesGiveTheOneShotDigest) {
    std::string text(1000000, 'a');
    Sha256 h;
    // 4093 is not a multiple of 64, so pieces end inside hash blocks. The last substr is shortened
    // to the remaining 1308 bytes.
    for (std::size_t i = 0; i < text.size(); i += 4093)
        h.Update(CryptoTest::Bytes(std::string_view(text).substr(i, 4093)));
    EXPECT_EQ(ToHexLower(h.Final()), Sha256Hex(text));
    EXPECT_THROW(h.Final(), std::exception);
}
