/*
 * Checks AES-128 in CBC mode with PKCS#7 padding, both as one-shot functions and as a transform
 * fed in pieces. The published vector fixes the cipher itself, and the one-shot result then serves
 * as the reference for the transform. A transform takes any number of Update calls followed by one
 * Final, after which it refuses further work. Wrong key or IV sizes are argument errors, while
 * damaged ciphertext raises CryptographicException.
 */
#include "platform/crypto/Aes.h"

#include <gtest/gtest.h>

#include "platform/core/Exception.h"
#include "platform/crypto/Hash.h"
#include "tests/platform/crypto/TestHex.h"

using namespace Crypto;
using CryptoTest::FromHex;

namespace {

// NIST SP 800-38A, F.2.1 and F.2.2 (CBC-AES128).
const auto NistKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const auto NistIv = FromHex("000102030405060708090a0b0c0d0e0f");
// Four blocks of 16 bytes. The spaces only mark the block borders, so FromHex has to skip them.
const auto NistPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
const auto NistCipher = FromHex(
    "7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7");

}  // namespace

TEST(AesTest, MatchesTheNistCbcVectorAndAddsAFullPaddingBlock) {
    auto cipher = EncryptAes128Cbc(NistKey, NistIv, NistPlain);
    // 64 bytes already fill whole blocks, yet padding is still added as a block of its own, hence
    // 80. The published ciphertext has no padding, so only the first 64 bytes are compared with
    // it.
    ASSERT_EQ(cipher.size(), 80u);
    EXPECT_EQ(std::vector<std::uint8_t>(cipher.begin(), cipher.begin() + 64), NistCipher);
    EXPECT_EQ(DecryptAes128Cbc(NistKey, NistIv, cipher), NistPlain);
}

TEST(AesTest, TheIncrementalTransformAgreesWithTheOneShotFormWhateverTheChunking) {
    std::vector<std::uint8_t> plain(1000);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
    auto expected = EncryptAes128Cbc(NistKey, NistIv, plain);
    // The sizes lie below, at and just above the block size; 333 is 20 blocks and 13 bytes, so
    // full blocks and a held-back rest occur in one call.
    for (std::size_t chunk : {1u, 15u, 16u, 17u, 333u}) {
        AesCbcTransform enc(CipherDirection::Encrypt, NistKey, NistIv);
        AesCbcTransform dec(CipherDirection::Decrypt, NistKey, NistIv);
        std::vector<std::uint8_t> cipher, back;
        for (std::size_t i = 0; i < plain.size(); i += chunk)
            enc.Update(std::span(plain).subspan(i, std::min(chunk, plain.size() - i)), cipher);
        // Final writes the last padded block: 1000 bytes of input become 1008, so the comparison
        // holds only after this call.
        enc.Final(cipher);
        EXPECT_EQ(cipher, expected) << chunk;
        for (std::size_t i = 0; i < cipher.size(); i += chunk)
            dec.Update(std::span(cipher).subspan(i, std::min(chunk, cipher.size() - i)), back);
        dec.Final(back);
        EXPECT_EQ(back, plain) << chunk;
    }
}

TEST(AesTest, CiphertextSizeFollowsPkcs7ForEveryLength) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u}) {
        std::vector<std::uint8_t> plain(n, 0xAB);
        auto cipher = EncryptAes128Cbc(NistKey, NistIv, plain);
        // Padding adds 1 to 16 bytes: length 15 gives 16, but length 16 gives 32.
        EXPECT_EQ(cipher.size(), 16 * (n / 16 + 1)) << n;
        EXPECT_EQ(DecryptAes128Cbc(NistKey, NistIv, cipher), plain) << n;
    }
}

TEST(AesTest, BadPaddingAndPartialBlocksAreCryptographicErrors) {
    // The NIST ciphertext without its padding block: the last plaintext byte is 0x10, but the block is no pad.
    EXPECT_THROW(DecryptAes128Cbc(NistKey, NistIv, NistCipher), Sys::CryptographicException);
    auto cipher = EncryptAes128Cbc(NistKey, NistIv, NistPlain);
    auto truncated = std::vector<std::uint8_t>(cipher.begin(), cipher.end() - 1);
    EXPECT_THROW(DecryptAes128Cbc(NistKey, NistIv, truncated), Sys::CryptographicException);
    // Even an empty plaintext encrypts to one block, so empty ciphertext cannot be the result of
    // an encryption.
    EXPECT_THROW(DecryptAes128Cbc(NistKey, NistIv, {}), Sys::CryptographicException);
    // EXPECT_THROW looks only at the type, so the call is repeated to compare the message as well.
    try {
        DecryptAes128Cbc(NistKey, NistIv, truncated);
    } catch (const Sys::CryptographicException& e) {
        EXPECT_EQ(e.Message(), "The input data is not a complete block.");
    }
}

TEST(AesTest, KeyAndIvSizesAreCheckedAndAFinishedTransformRefusesMore) {
    EXPECT_THROW(AesCbcTransform(CipherDirection::Encrypt, FromHex("00"), NistIv), Sys::ArgumentException);
    EXPECT_THROW(AesCbcTransform(CipherDirection::Encrypt, NistKey, FromHex("0011")), Sys::ArgumentException);
    AesCbcTransform t(CipherDirection::Encrypt, NistKey, NistIv);
    std::vector<std::uint8_t> out;
    // Final without any Update is valid and ends the transform; both calls below must then fail.
    t.Final(out);
    EXPECT_THROW(t.Final(out), Sys::InvalidOperationException);
    EXPECT_THROW(t.Update(NistPlain, out), Sys::InvalidOperationException);
}
