/*
 * Checks CryptoStream, which runs data through an AES transform on its way to or from another
 * stream. In write mode, plaintext goes in and ciphertext reaches the inner stream; in read mode,
 * ciphertext is pulled from it and decrypted. The last block is produced only by FlushFinalBlock
 * or Dispose, so a writer must be finished before its sink is read. The one-shot encryption serves
 * as the reference for the stream's output.
 */
#include "platform/crypto/CryptoStream.h"

#include <gtest/gtest.h>

#include "platform/core/Exception.h"
#include "platform/core/MemoryStream.h"
#include "tests/platform/crypto/TestHex.h"

using namespace Crypto;
using CryptoTest::FromHex;

namespace {
const auto Key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const auto Iv = FromHex("000102030405060708090a0b0c0d0e0f");

// Builds a new transform per call, because a transform cannot be used again after its final block.
std::unique_ptr<AesCbcTransform> Transform(CipherDirection d) { return std::make_unique<AesCbcTransform>(d, Key, Iv); }
}  // namespace

TEST(CryptoStreamTest, WritesAndReadsBackInAnyPieceSizes) {
    std::vector<std::uint8_t> plain(5000);
    // Mixing in the higher bits of the index makes one stretch of 256 bytes differ from the next,
    // so swapped or repeated pieces would show.
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    auto sink = std::make_shared<Sys::MemoryStream>();
    {
        CryptoStream writer(sink, Transform(CipherDirection::Encrypt), CryptoStreamMode::Write);
        EXPECT_TRUE(writer.CanWrite());
        EXPECT_FALSE(writer.CanRead());
        // 77 is not a multiple of 16, so writes keep ending inside a block and the rest has to be
        // carried over.
        for (std::size_t i = 0; i < plain.size(); i += 77) writer.Write(std::span(plain).subspan(i, std::min<std::size_t>(77, plain.size() - i)));
        // Writes the padded last block and also disposes the sink, whose bytes can still be
        // fetched with ToArray.
        writer.Dispose();
    }
    EXPECT_TRUE(sink->IsDisposed());
    auto cipher = sink->ToArray();
    EXPECT_EQ(cipher, EncryptAes128Cbc(Key, Iv, plain));

    CryptoStream reader(std::make_shared<Sys::MemoryStream>(cipher), Transform(CipherDirection::Decrypt),
                        CryptoStreamMode::Read);
    std::vector<std::uint8_t> back;
    std::uint8_t buf[333];
    // A result of 0 means the end of the data; a shorter read does not, so the loop tests for 0
    // only.
    for (std::size_t n; (n = reader.Read(std::span(buf))) > 0;) back.insert(back.end(), buf, buf + n);
    EXPECT_EQ(back, plain);
    EXPECT_EQ(reader.Read(std::span(buf)), 0u);
}

TEST(CryptoStreamTest, DamagedCiphertextFailsAtTheEndOfTheData) {
    auto cipher = EncryptAes128Cbc(Key, Iv, std::vector<std::uint8_t>(100, 1));
    // 100 bytes encrypt to 112; without the last byte, 111 remain, which is six whole blocks and
    // 15 bytes.
    cipher.pop_back();
    CryptoStream reader(std::make_shared<Sys::MemoryStream>(cipher), Transform(CipherDirection::Decrypt),
                        CryptoStreamMode::Read);
    std::uint8_t buf[16];
    EXPECT_EQ(reader.Read(std::span(buf)), 16u);  // the first blocks decrypt before the end is seen
    std::vector<std::uint8_t> all(200);
    EXPECT_THROW(reader.Read(std::span(all)), Sys::CryptographicException);
}

TEST(CryptoStreamTest, IsNeverSeekableAndRefusesTheWrongDirection) {
    auto inner = std::make_shared<Sys::MemoryStream>();
    CryptoStream writer(inner, Transform(CipherDirection::Encrypt), CryptoStreamMode::Write);
    EXPECT_FALSE(writer.CanSeek());
    EXPECT_THROW(writer.Length(), Sys::NotSupportedException);
    EXPECT_THROW(writer.Position(), Sys::NotSupportedException);
    EXPECT_THROW(writer.SetPosition(0), Sys::NotSupportedException);
    std::uint8_t b[1];
    EXPECT_THROW(writer.Read(std::span(b)), Sys::NotSupportedException);
    writer.FlushFinalBlock();
    // Nothing was written, so the output is a single block of padding.
    EXPECT_EQ(inner->ToArray().size(), 16u);
    EXPECT_THROW(writer.Write(std::span<const std::uint8_t>(b)), Sys::NotSupportedException);
    // Encrypting while reading is refused at construction; the tests above pair Read with Decrypt.
    EXPECT_THROW(CryptoStream(inner, Transform(CipherDirection::Encrypt), CryptoStreamMode::Read),
                 Sys::ArgumentException);
}
