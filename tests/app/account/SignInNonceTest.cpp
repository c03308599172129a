// The nonce pair the two sign-in models carry: random strings over the 64-character alphabet, of exactly the
// length asked for, refused for a length of 0 or less; and the SHA-256 digest against published test vectors.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/account/TakeOverExtDialogModel.h"
#include "app/account/TakeOverSignInDialogModel.h"
#include "platform/core/Exception.h"

namespace {

TEST(SignInNonceTest, ALengthOfZeroOrLessFailsWithItsMessage) {
    for (int length : {0, -1, -32}) {
        SCOPED_TRACE(length);
        try {
            (void)TakeOverExtDialogModel::GenerateRandomString(length);
            ADD_FAILURE() << "no failure";
        } catch (const Sys::ArgumentException& e) {
            EXPECT_STREQ(e.what(), "Expected nonce to have positive length");
        }
        EXPECT_THROW((void)TakeOverSignInDialogModel::GenerateRandomString(length), Sys::ArgumentException);
    }
}

TEST(SignInNonceTest, OnlyTheAlphabetsCharactersAppearInExactlyTheLengthAskedFor) {
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    ASSERT_EQ(alphabet.size(), 64u);
    EXPECT_EQ(alphabet.find('W'), std::string::npos);
    std::set<char> seen;
    for (int length : {1, 15, 16, 17, 32, 1000}) {
        const std::string nonce = TakeOverSignInDialogModel::GenerateRandomString(length);
        EXPECT_EQ(nonce.size(), static_cast<std::size_t>(length));
        for (char c : nonce) {
            EXPECT_NE(alphabet.find(c), std::string::npos) << c;
            seen.insert(c);
        }
    }
    // Over a thousand characters nearly every one of the 64 shows up; a draw stuck on a few would not.
    EXPECT_GT(seen.size(), 50u);
    EXPECT_NE(TakeOverExtDialogModel::GenerateRandomString(32), TakeOverExtDialogModel::GenerateRandomString(32));
}

TEST(SignInNonceTest, TheDigestIsTheLowerCaseHexSha256OfTheUtf8Bytes) {
    // FIPS 180-2 test vectors.
    EXPECT_EQ(TakeOverExtDialogModel::GenerateSha256NonceFromRawNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(TakeOverSignInDialogModel::GenerateSha256NonceFromRawNonce(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(TakeOverSignInDialogModel::GenerateSha256NonceFromRawNonce(
                  "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

}  // namespace
