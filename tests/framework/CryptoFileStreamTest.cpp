/*
 * Checks the encrypted container that CryptoFileStream writes and reads: 16 bytes of salt, 16 of
 * IV, then AES-128-CBC data whose first plaintext block is a dummy the reader drops. The key is
 * derived from pass phrase and salt with PBKDF2. Encrypt and Decrypt push whole payloads through
 * memory streams, and other tests build or open containers with the Crypto functions, exchange
 * files with a Python script, and compare the stream reader with DecryptAll. A writer has to be
 * disposed before its output is complete.
 */
#include "framework/CryptoFileStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core/Exception.h"
#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Kdf.h"
#include "tests/framework/TempFolder.h"

// g++ 12 at -O3 (Release builds) reports false bounds and overlaps in standard-library code inlined here.
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"

using namespace Orvane;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes ReadAll(Sys::Stream& s) {
    Bytes out;
    // 100 is no multiple of the 16-byte block, so reads also end in the middle of a block and the
    // stream has to keep the rest. A read of 0 bytes is the end.
    std::uint8_t buf[100];
    for (std::size_t n; (n = s.Read(std::span(buf))) > 0;) out.insert(out.end(), buf, buf + n);
    return out;
}

Bytes Encrypt(const Bytes& payload, const Sys::NullableString& passPhrase) {
    auto sink = std::make_shared<Sys::MemoryStream>();
    CryptoFileStream stream(sink, passPhrase, CryptoStreamMode::Write);
    stream.Write(payload);
    // Writes the last, padded block, so it must come before the bytes are taken. It also closes
    // the sink, whose ToArray still works afterwards.
    stream.Dispose();
    return sink->ToArray();
}

Bytes Decrypt(const Bytes& file, const Sys::NullableString& passPhrase) {
    CryptoFileStream stream(std::make_shared<Sys::MemoryStream>(file), passPhrase);
    return ReadAll(stream);
}

Bytes FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

std::string SourceDir() {
    return CLIENT_SOURCE_DIR;
}

}  // namespace

TEST(CryptoFileStreamTest, FileSizeIsHeaderPlusPaddedDummyBlockAndPayload) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
        auto file = Encrypt(Bytes(n, 0x5A), nullptr);
        // Padding adds 1 to 16 bytes. For n = 15, 31 bytes fill 2 blocks and the file has 64
        // bytes; for n = 16 the 32 bytes are already whole blocks, so a third holds only padding
        // and the file has 80.
        EXPECT_EQ(file.size(), 32 + 16 * ((16 + n) / 16 + 1)) << n;
        EXPECT_EQ(Decrypt(file, nullptr), Bytes(n, 0x5A)) << n;
    }
    EXPECT_EQ(Encrypt({}, nullptr).size(), 64u);
    EXPECT_EQ(Encrypt(Bytes(16, 1), nullptr).size(), 80u);
}

TEST(CryptoFileStreamTest, EveryFileGetsAFreshSaltAndIv) {
    auto payload = Text("same payload");
    auto a = Encrypt(payload, "secret");
    auto b = Encrypt(payload, "secret");
    // The first 16 bytes are the salt and the next 16 the IV; both must differ although payload
    // and pass phrase are the same.
    EXPECT_NE(Bytes(a.begin(), a.begin() + 16), Bytes(b.begin(), b.begin() + 16));
    EXPECT_NE(Bytes(a.begin() + 16, a.begin() + 32), Bytes(b.begin() + 16, b.begin() + 32));
    EXPECT_EQ(Decrypt(a, "secret"), payload);
    EXPECT_EQ(Decrypt(b, "secret"), payload);
}

TEST(CryptoFileStreamTest, NullAndEmptyPassPhrasesMeanTheDefault) {
    auto payload = Text("default");
    // Each of the three spellings writes a file that all three must be able to read, so null,
    // empty and DummyString lead to the same pass phrase.
    for (const Sys::NullableString& writer : {Sys::NullableString(), Sys::NullableString(""),
                                              Sys::NullableString(std::string(CryptoFileStream::DummyString))}) {
        auto file = Encrypt(payload, writer);
        EXPECT_EQ(Decrypt(file, nullptr), payload);
        EXPECT_EQ(Decrypt(file, ""), payload);
        EXPECT_EQ(Decrypt(file, std::string(CryptoFileStream::DummyString)), payload);
    }
    EXPECT_EQ(CryptoFileStream::DummyString.size(), 24u);
}

TEST(CryptoFileStreamTest, AWrongPassPhraseNeverYieldsThePayload) {
    auto payload = Text("a payload of some length, several blocks long");
    int cryptographicErrors = 0;
    for (int i = 0; i < 20; ++i) {
        auto file = Encrypt(payload, "right");
        try {
            // Two endings are accepted: the exception, or bytes that differ from the payload when
            // the noise happens to end in valid padding.
            EXPECT_NE(Decrypt(file, "wrong"), payload);
        } catch (const Sys::CryptographicException&) {
            ++cryptographicErrors;
        }
    }
    // Noise passes the padding check about once in 200 tries; all 20 slipping through would be a broken check.
    EXPECT_GE(cryptographicErrors, 15);
}

TEST(CryptoFileStreamTest, LengthInBothModes) {
    auto sink = std::make_shared<Sys::MemoryStream>();
    CryptoFileStream writer(sink, nullptr, CryptoStreamMode::Write);
    // While writing, the length is header plus dummy block plus payload so far: 32 + 16 = 48, then
    // 48 + 17 = 65. Padding is not counted, so the finished file is longer, 80 bytes here.
    EXPECT_EQ(writer.Length(), 48);
    writer.Write(Bytes(10, 1));
    writer.Write(Bytes(7, 2));
    EXPECT_EQ(writer.Length(), 65);
    writer.Dispose();

    for (std::size_t n : {0u, 1u, 15u, 16u, 31u}) {
        auto file = Encrypt(Bytes(n, 3), nullptr);
        CryptoFileStream reader(std::make_shared<Sys::MemoryStream>(file), nullptr);
        // A reader reports the encrypted part, with dummy block and padding included. That is 17
        // bytes more than the payload for n = 15 or 31 and 32 more for n = 0 or 16, so it is only
        // an upper bound for the payload size.
        EXPECT_EQ(reader.Length(), static_cast<std::int64_t>(file.size()) - 32);
        EXPECT_GE(reader.Length() - static_cast<std::int64_t>(n), 17);
        EXPECT_LE(reader.Length() - static_cast<std::int64_t>(n), 32);
    }
}

TEST(CryptoFileStreamTest, TheDummyBlockNeverReachesTheCallerWhateverItHolds) {
    // A file made by hand whose first plaintext block is not zeros.
    auto salt = Bytes(16, 7);
    auto iv = Bytes(16, 9);
    auto key = Crypto::Pbkdf2HmacSha1(CryptoFileStream::DummyString, salt, 1000, 16);
    // The first 16 characters, up to "0123", fill the dummy block exactly; the payload starts
    // right behind them.
    auto plain = Text("DUMMY-BLOCK-0123payload");
    auto cipher = Crypto::EncryptAes128Cbc(key, iv, plain);
    Bytes file = salt;
    file.insert(file.end(), iv.begin(), iv.end());
    file.insert(file.end(), cipher.begin(), cipher.end());
    EXPECT_EQ(Decrypt(file, nullptr), Text("payload"));

    // The writer's dummy block is 16 zero bytes.
    auto written = Encrypt(Text("xyz"), "p");
    // Derives the key from the salt in the file and decrypts without the stream class, which would
    // hide the dummy block.
    auto key2 = Crypto::Pbkdf2HmacSha1(std::string_view("p"), std::span(written).first(16), 1000, 16);
    auto whole = Crypto::DecryptAes128Cbc(key2, std::span(written).subspan(16, 16), std::span(written).subspan(32));
    EXPECT_EQ(whole, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x', 'y', 'z'}));
}

TEST(CryptoFileStreamTest, DamagedOrTruncatedFilesEndInTheCryptographicError) {
    // 26 characters and the dummy block make 42 bytes, padded to 48, so the file has 80. One byte
    // less leaves 47 encrypted bytes, which is no whole number of blocks.
    auto file = Encrypt(Text("0123456789abcdef0123456789"), nullptr);
    // Not a whole number of blocks, a header alone, a header cut short, nothing at all.
    for (std::size_t size : {file.size() - 1, std::size_t{33}, std::size_t{32}, std::size_t{20}, std::size_t{0}}) {
        Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(Decrypt(cut, nullptr), Sys::CryptographicException) << size;
    }
    // A short header closes the stream it was given.
    auto inner = std::make_shared<Sys::MemoryStream>(Bytes(20, 1));
    // The header is read on construction, so the constructor itself throws. No object exists then
    // that could close the inner stream later, so it has to be closed before the exception leaves.
    EXPECT_THROW(CryptoFileStream(inner, nullptr), Sys::CryptographicException);
    EXPECT_TRUE(inner->IsDisposed());
}

TEST(CryptoFileStreamTest, AReadWriteStreamOpensForReadingAndAGivenHeaderIsUsed) {
    auto file = Encrypt(Text("header given"), "k");
    auto both = std::make_shared<Sys::MemoryStream>();
    both->Write(file);
    // Writing left the position at the end, where no header could be read.
    both->SetPosition(0);
    // No mode is given and the inner stream can do both, so this shows that reading is chosen.
    CryptoFileStream reader(both, "k");
    EXPECT_TRUE(reader.CanRead());
    EXPECT_FALSE(reader.CanWrite());
    EXPECT_EQ(ReadAll(reader), Text("header given"));

    CryptoFileStream::Header header;
    std::copy(file.begin(), file.begin() + 32, header.begin());
    // With the header handed over separately, the stream must begin at the first encrypted byte; a
    // header left in front would be taken for data.
    auto rest = std::make_shared<Sys::MemoryStream>(Bytes(file.begin() + 32, file.end()));
    CryptoFileStream withHeader(rest, header, "k", CryptoStreamMode::Read);
    EXPECT_EQ(ReadAll(withHeader), Text("header given"));
}

TEST(CryptoFileStreamTest, SeekSetLengthAndPositionAreRefused) {
    auto sink = std::make_shared<Sys::MemoryStream>();
    CryptoFileStream s(sink, nullptr, CryptoStreamMode::Write);
    EXPECT_FALSE(s.CanSeek());
    // Caught by hand because the message is compared too; FAIL covers the case that nothing is
    // thrown.
    try {
        s.Seek(0, Sys::SeekOrigin::Begin);
        FAIL();
    } catch (const Sys::NotImplementedException& e) {
        EXPECT_EQ(e.Message(), "CryptoFileStream is not supported Seek method.");
    }
    try {
        s.SetLength(0);
        FAIL();
    } catch (const Sys::NotImplementedException& e) {
        EXPECT_EQ(e.Message(), "CryptoFileStream is not supported SetLength method.");
    }
    // The position is refused with another exception type than Seek and SetLength, so a caller has
    // to handle both.
    EXPECT_THROW(s.Position(), Sys::NotSupportedException);
    EXPECT_THROW(s.SetPosition(0), Sys::NotSupportedException);
    s.Dispose();
    EXPECT_TRUE(sink->IsDisposed());
}

TEST(CryptoFileStreamTest, PathConstructorsWriteAndReadFiles) {
    FrameworkTest::TempFolder dir;
    auto path = dir.File("box.bin");
    {
        CryptoFileStream w(path, Sys::FileMode::Create, Sys::FileAccess::Write, nullptr);
        w.Write(Text("on disk"));
    }  // the destructor writes the last block too
    // 7 bytes and the dummy block are 23, padded to 32; with the header that makes 64.
    EXPECT_EQ(FileBytes(path).size(), 64u);
    // The file was written with a null pass phrase and is opened with an empty one, which means
    // the same.
    CryptoFileStream r(path, Sys::FileMode::Open, Sys::FileAccess::Read, Sys::FileShare::Read, 4096, false, "");
    EXPECT_EQ(ReadAll(r), Text("on disk"));
    EXPECT_THROW(CryptoFileStream(dir.File("missing"), Sys::FileMode::Open, Sys::FileAccess::Read, nullptr),
                 Sys::FileNotFoundException);
}

TEST(CryptoFileStreamTest, ReadsFilesWrittenByAnIndependentImplementation) {
    auto fixtures = SourceDir() + "/tests/framework/fixtures/";
    auto withDefault = FileBytes(fixtures + "default_passphrase.bin");
    // 36 characters and the dummy block are 52 bytes, padded to 64, plus 32 of header.
    ASSERT_EQ(withDefault.size(), 96u);
    EXPECT_EQ(Decrypt(withDefault, nullptr), Text("{\"name\":\"independent\",\"score\":4242}\n"));
    auto empty = FileBytes(fixtures + "other_passphrase_empty.bin");
    ASSERT_EQ(empty.size(), 64u);
    // An empty payload is a valid result and must not be confused with a failed read, which throws
    // as in the next check.
    EXPECT_TRUE(Decrypt(empty, "fixture pass phrase").empty());
    EXPECT_THROW(Decrypt(empty, nullptr), Sys::CryptographicException);
}

TEST(CryptoFileStreamTest, AnIndependentImplementationReadsOurFiles) {
    if (std::system("python3 -c 'import cryptography' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 with the cryptography module is not installed";
    FrameworkTest::TempFolder dir;
    auto path = dir.File("ours.bin");
    {
        CryptoFileStream w(path, Sys::FileMode::Create, Sys::FileAccess::Write, "our pass phrase");
        w.Write(Text("written here"));
        w.Dispose();
    }
    auto out = dir.File("out.txt");
    // The paths and the pass phrase are put in single quotes because the shell would split them at
    // spaces.
    std::string command = "python3 '" + SourceDir() + "/tests/framework/fixtures/make_containers.py' --decrypt '" +
                          path + "' 'our pass phrase' > '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto hex = FileBytes(out);
    // The script prints the payload as hex digits with a line break after them, hence the
    // comparison with text.
    EXPECT_EQ(std::string(hex.begin(), hex.end()), "7772697474656e2068657265\n");  // "written here"
}

TEST(CryptoFileStreamTest, DecryptAllGivesWhatTheReaderGivesAndFailsWhereItFails) {
    // The one-pass decryption of a container in memory against the stream reader, on the same bytes.
    enum class Outcome { Bytes, Cryptographic };
    // Turns a run into a value that can be compared. Other exception types are not caught and
    // would fail the test.
    auto outcome = [](auto&& f, Bytes& out) {
        try {
            out = f();
            return Outcome::Bytes;
        } catch (const Sys::CryptographicException&) {
            return Outcome::Cryptographic;
        }
    };
    std::vector<std::pair<std::string, Bytes>> files;
    // The small sizes lie on and beside block borders, where padding changes the block count; the
    // large ones need many blocks.
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u, 70000u}) {
        Bytes payload(n);
        // The pattern repeats only after 256 bytes, so neighbouring blocks differ and a lost or
        // swapped one would show.
        for (std::size_t i = 0; i < n; ++i) payload[i] = static_cast<std::uint8_t>(i * 31 + 7);
        files.emplace_back("payload " + std::to_string(n), Encrypt(payload, "p"));
    }
    const Bytes some = Encrypt(Text("0123456789abcdef0123456789"), "p");
    // 48 keeps the header and one whole block, 47 cuts into that block, and 32 and below leave no
    // encrypted data.
    for (std::size_t size : {some.size() - 1, std::size_t{48}, std::size_t{47}, std::size_t{33}, std::size_t{32},
                             std::size_t{20}, std::size_t{0}}) {
        files.emplace_back("cut to " + std::to_string(size), Bytes(some.begin(), some.begin() + static_cast<std::ptrdiff_t>(size)));
    }
    Bytes flipped = some;
    // Changing one encrypted byte garbles the whole block it is in, here the last one with 10
    // payload bytes and 6 of padding.
    flipped.back() ^= 0x55;  // the padding block
    files.emplace_back("damaged padding", flipped);
    files.emplace_back("fixture", FileBytes(SourceDir() + "/tests/framework/fixtures/other_passphrase_empty.bin"));
    for (const auto& [name, file] : files) {
        // "p" fits the files made here and the third phrase fits the fixture, so every file is
        // also tried with phrases that do not belong to it.
        for (const char* phrase : {"p", "wrong pass phrase", "fixture pass phrase"}) {
            SCOPED_TRACE(name + " / " + phrase);
            Bytes byStream, byAll;
            const Outcome a = outcome([&] { return Decrypt(file, phrase); }, byStream);
            const Outcome b = outcome([&] { return CryptoFileStream::DecryptAll(file, phrase); }, byAll);
            // Salt and IV are random, so a wrong phrase may now and then pass the padding check.
            // The test therefore asks only that both ways agree, and then that their bytes do too.
            EXPECT_EQ(a, b);
            if (a == Outcome::Bytes && b == Outcome::Bytes) {
                EXPECT_EQ(byStream, byAll);
            }
        }
    }
}
