/*
 * Pins down text encryption and SHA-256 hashing against fixed values. Encrypt() yields base64 with
 * its special characters percent-escaped, and Decrypt() undoes both layers, with a different
 * exception for text that is not base64 and for bytes that do not decrypt.
 */
#include "framework/EncryptUtility.h"

#include <gtest/gtest.h>

#include <cctype>

#include "platform/core/Exception.h"
#include "platform/core/MemoryStream.h"

using namespace Orvane;

TEST(EncryptUtilityTest, EncryptIsStableAndMatchesAnIndependentComputation) {
    // Computed with Python's cryptography module from the default key and IV.
    EXPECT_EQ(EncryptUtility::Encrypt("MasterData"), "TyiUqW9l1WENcQ1wKi%2BtpINm%2B68qtFloDc33s2ldJgs%3D");
    EXPECT_EQ(EncryptUtility::Encrypt("SOUND_RESOURCE_HASH_KEY"),
              "igKvaxI1bF%2BL6u4fgICkvIc%2FVPaGq%2BzAr2OG6kRHLh%2BwCVH5SdDF3Bkl%2BTFXX39D");
    EXPECT_EQ(EncryptUtility::Encrypt("\xE3\x81\x82"), "zSIhfX1LV%2Fuwbs%2BeGAGa5w%3D%3D");
    // Equal input has to give equal output, or a file name made from a key could not be found
    // again. A random IV per call would break this.
    EXPECT_EQ(EncryptUtility::Encrypt("local_user_data"), EncryptUtility::Encrypt("local_user_data"));
}

TEST(EncryptUtilityTest, EncryptGivesFileNameSafeTextThatDecryptsBack) {
    for (std::string key : {"", "a", "local_user_data", "with / slash + plus = eq", "\xE6\x97\xA5\xE6\x9C\xAC"}) {
        auto name = EncryptUtility::Encrypt(key);
        for (std::size_t i = 0; i < name.size(); ++i) {
            // Base64's '+', '/' and '=' have to arrive as escapes such as %2B; whatever is not an
            // escape must be a letter or digit.
            if (name[i] == '%') {
                ASSERT_LE(i + 2, name.size() - 1);
                // The casts matter because the cctype functions are undefined for negative char
                // values.
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(name[i + 1])) &&
                            std::isxdigit(static_cast<unsigned char>(name[i + 2])));
                i += 2;
            } else {
                EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(name[i]))) << name;
            }
        }
        EXPECT_EQ(EncryptUtility::Decrypt(name), key);
    }
}

TEST(EncryptUtilityTest, DecryptOfForeignTextRaisesFormatOrCryptographicErrors) {
    EXPECT_THROW(EncryptUtility::Decrypt("not base64!"), Sys::FormatException);
    EXPECT_THROW(EncryptUtility::Decrypt("QUJD"), Sys::CryptographicException);  // 3 bytes: not a block
    // 22 letters and two '=' decode to 16 bytes, a whole block, so the length is accepted and the
    // decryption itself fails.
    EXPECT_THROW(EncryptUtility::Decrypt("AAAAAAAAAAAAAAAAAAAAAA%3D%3D"), Sys::CryptographicException);
}

TEST(EncryptUtilityTest, CalcSha256FormsAgreeAndRewindTheStream) {
    const std::string empty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(EncryptUtility::CalcSha256(std::vector<std::uint8_t>{}), empty);
    EXPECT_EQ(EncryptUtility::CalcSha256(""), empty);
    EXPECT_EQ(EncryptUtility::CalcSha256("abc"), abc);
    EXPECT_EQ(EncryptUtility::CalcSha256(std::vector<std::uint8_t>{'a', 'b', 'c'}), abc);
    Sys::MemoryStream stream(std::vector<std::uint8_t>{'a', 'b', 'c'});
    EXPECT_EQ(EncryptUtility::CalcSha256(stream), abc);
    // Without the rewind, the second call would hash only the empty rest of the stream.
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(EncryptUtility::CalcSha256(stream), abc);
}
