// The request side: envelope, cipher, hash and addresses, checked against values computed independently
// (Python's cryptography module and hashlib) with a fixed IV.

#include <gtest/gtest.h>

#include <numeric>

#include "framework/network/Api.h"
#include "platform/crypto/Encoding.h"
#include "tests/framework/network/ApiFixture.h"

using Orvane::Network::Api;
using Orvane::Network::Resolvers::DefaultApiCryptographicResolver;
using Orvane::Network::Resolvers::DefaultRequestHashResolver;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks how a request is built without sending one: the tests call the cipher, the body and hash
// resolvers and Api::Prepare directly and compare the results with fixed values. An encrypted
// field is the Base64 of 16 IV bytes followed by the ciphertext's own Base64 text, so the tests
// unwrap it in two steps. FixedIv supplies known IV bytes, which makes the output repeatable. The
// resolvers read Api's static settings when called, so a test sets those first and the fixture
// resets them around it.
Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// IV 00 01 02 ... 0f.
std::shared_ptr<DefaultApiCryptographicResolver> FixedIv() {
    // The function passed in fills the IV buffer in place of the default source, so equal text and
    // key give equal output.
    return std::make_shared<DefaultApiCryptographicResolver>([](std::span<std::uint8_t> iv) {
        std::iota(iv.begin(), iv.end(), std::uint8_t{0});
    });
}

// Only the first 16 characters take part, so this works as "0123456789abcdef"; the tail shows that
// the rest is ignored.
constexpr const char* Key = "0123456789abcdefIGNORED";
constexpr const char* Plain = R"({"platform_id":2,"version":"1.0.0"})";
constexpr const char* PlainField =
    "AAECAwQFBgcICQoLDA0OD0dUVmlId3NCaEJhZlJRUzROR09TSFFvQ0RjQS8zZlBpaWwwZURNTDROWGFUcVpYLzc0UVluSEpGbE1aUFcrQkM=";
constexpr const char* EmptyField = "AAECAwQFBgcICQoLDA0OD3l0cGxDVHZmN2VKUGJmWGJZSzVPR0E9PQ==";

class RequestPipelineTest : public ::testing::Test {
protected:
    void SetUp() override { ApiTest::ResetApi(); }
    void TearDown() override { ApiTest::ResetApi(); }
};

}  // namespace

TEST_F(RequestPipelineTest, EncryptionMatchesKnownAnswers) {
    auto cipher = FixedIv();
    EXPECT_EQ(cipher->Encrypt(ToBytes(Plain), Key), PlainField);
    // An empty body is one block of padding.
    EXPECT_EQ(cipher->Encrypt({}, Key), EmptyField);
    const Bytes raw = Crypto::Base64Decode(EmptyField);
    // Skips the IV and undoes the inner Base64: 40 raw bytes less 16 leave 24 characters, which
    // decode to one 16-byte block.
    EXPECT_EQ(Crypto::Base64Decode(ToText(Bytes(raw.begin() + 16, raw.end()))).size(), 16u);
}

TEST_F(RequestPipelineTest, DecryptionReadsTheFieldBytesAndFailsCleanly) {
    auto cipher = DefaultApiCryptographicResolver::Instance();
    // Encrypt returns Base64 text but Decrypt takes bytes, so the outer layer has to come off
    // first. The IV is read from those bytes, which is why the shared default cipher can open a
    // field made with FixedIv.
    const Bytes field = Crypto::Base64Decode(PlainField);
    EXPECT_EQ(ToText(cipher->Decrypt(field, Key)), Plain);

    // Another key breaks the padding: a cryptographic failure.
    EXPECT_THROW(cipher->Decrypt(field, "fedcba9876543210"), Sys::CryptographicException);
    // Text that is no Base64 behind the IV: a format failure.
    Bytes bad(field.begin(), field.begin() + 16);
    // The IV in front is whole, so the failure comes from the text behind it.
    for (char c : std::string("not base64 at all!")) bad.push_back(static_cast<std::uint8_t>(c));
    EXPECT_THROW(cipher->Decrypt(bad, Key), Sys::FormatException);
    // Shorter than the IV.
    EXPECT_THROW(cipher->Decrypt(Bytes(5, 1), Key), Sys::CryptographicException);
}

TEST_F(RequestPipelineTest, KeyRule) {
    auto cipher = DefaultApiCryptographicResolver::Instance();
    EXPECT_THROW(cipher->Encrypt(ToBytes("{}"), "short-key"), Sys::ArgumentException);
    // With 19 characters this key is long enough; it is the Cyrillic letters that are refused.
    EXPECT_THROW(cipher->Encrypt(ToBytes("{}"), "ключ-ключ-ключ-ключ"), Sys::ArgumentException);
    // 16 characters are used whole; of 32 only the first 16 count.
    const std::string k16 = "0123456789abcdef";
    // Both sides need the fixed IV, as fresh IVs would make the results differ even under the same
    // effective key.
    const Bytes a = Crypto::Base64Decode(FixedIv()->Encrypt(ToBytes(Plain), k16));
    const Bytes b = Crypto::Base64Decode(FixedIv()->Encrypt(ToBytes(Plain), k16 + "ZYXWVUTSRQPONMLK"));
    EXPECT_EQ(a, b);
}

TEST_F(RequestPipelineTest, EachEncryptionHasAFreshIvAndTheFieldShape) {
    auto cipher = DefaultApiCryptographicResolver::Instance();
    const std::string a = cipher->Encrypt(ToBytes(Plain), Key);
    const std::string b = cipher->Encrypt(ToBytes(Plain), Key);
    EXPECT_NE(a, b);
    for (const std::string& field : {a, b}) {
        const Bytes raw = Crypto::Base64Decode(field);
        // Stops here if the field is too short, since the next line starts reading 16 bytes in.
        ASSERT_GT(raw.size(), 16u);
        const std::string inner(raw.begin() + 16, raw.end());
        EXPECT_EQ(inner.size() % 4, 0u);
        // Whole cipher blocks: the 35 characters of Plain are padded to 48 bytes, which make 64
        // Base64 characters, and with the IV the raw field has 80 bytes.
        EXPECT_EQ(Crypto::Base64Decode(inner).size() % 16, 0u);
        EXPECT_EQ(ToText(cipher->Decrypt(raw, Key)), Plain);
    }
}

TEST_F(RequestPipelineTest, BodyIsTheCryptWrapperWhenEncryptionIsOn) {
    Api::CryptographicResolver = FixedIv();
    Api::DefaultTemporaryCryptoKey = Key;
    Api::UseEncrypt = true;
    EXPECT_EQ(ToText(Api::RequestBodyResolver->Resolve(ToBytes(Plain))),
              std::string(R"({"crypt":")") + PlainField + "\"}");
    // The session key wins once held; only null selects the common key, so an empty one fails the key rule.
    Api::TemporaryCommonKey = std::string("fedcba9876543210");
    EXPECT_NE(ToText(Api::RequestBodyResolver->Resolve(ToBytes(Plain))),
              std::string(R"({"crypt":")") + PlainField + "\"}");
    Api::TemporaryCommonKey = std::string();
    EXPECT_THROW(Api::RequestBodyResolver->Resolve(ToBytes(Plain)), Sys::ArgumentException);

    Api::UseEncrypt = false;
    EXPECT_EQ(ToText(Api::RequestBodyResolver->Resolve(ToBytes(Plain))), Plain);
    // Without encryption an empty body stays empty; with it, the body would become a padding block
    // inside the wrapper.
    EXPECT_TRUE(Api::RequestBodyResolver->Resolve({}).empty());
}

TEST_F(RequestPipelineTest, RequestHashMatchesKnownAnswers) {
    Api::HashSecret = "hash-secret";
    // The hash covers the body as it is sent, so with encryption on that is the wrapper and not
    // the plain JSON.
    const std::string body = std::string(R"({"crypt":")") + PlainField + "\"}";
    struct Case {
        const char* session;
        std::string path;
        std::string body;
        const char* hash;
    };
    // The second and third rows share one hash: a null session and an empty one count the same.
    // The fourth differs from them by its session alone.
    const Case cases[] = {
        {"sess-0001", "/api/app/get_server_info", body,
         "4c9ffe393494a36a2ffd7c716d2b9d296e750b13b8f8684ae2953b027e85deb6"},
        {nullptr, "/app/get_master_data", "", "6b9760574a241b62685c9e218b5c8626029c0997715950fe3b48a34d069c5640"},
        {"", "/app/get_master_data", "", "6b9760574a241b62685c9e218b5c8626029c0997715950fe3b48a34d069c5640"},
        {"sess-0001", "/app/get_master_data", "", "99686ec7e1b5746a3a366ce3ad4265db5972a8e329bcb2f9026f7eb55c1a11d0"},
        {nullptr, "/app/get_server_info", Plain, "dbb408ed2720af647cc933ba31db85a23224ba374cd4c0065e7f588b3e7629bd"},
    };
    for (const Case& c : cases) {
        Api::SessionId = c.session ? Sys::NullableString(c.session) : Sys::NullableString();
        EXPECT_EQ(Api::RequestHashResolver->CreateHash(c.path, ToBytes(c.body)), c.hash) << c.path << " " << c.body;
    }
    Api::SessionId = "sess-0001";
    // An empty body leaves no gap in the input: path, session and secret follow with single spaces
    // between them.
    EXPECT_EQ(ToText(DefaultRequestHashResolver::HashInput("/p", {})), "/p sess-0001 hash-secret");
}

TEST_F(RequestPipelineTest, AddressesAndHashedPaths) {
    Api::BaseUri = "https://game.example.test/api";
    Api::UseEncrypt = false;
    Api::HashSecret = "s";
    auto p = Api::Prepare("/home/level_up", ToBytes("{}"));
    EXPECT_EQ(p.Address, "https://game.example.test/api/home/level_up");
    // The hashed path includes the base address's own "/api", not just the path that was passed
    // in.
    EXPECT_EQ(p.Path, "/api/home/level_up");
    EXPECT_EQ(p.Hash, Api::RequestHashResolver->CreateHash("/api/home/level_up", ToBytes("{}")));

    // An absolute address ignores the base; query and fragment are not hashed.
    p = Api::Prepare("http://other.example.test:8080/x/y?z=1", {});
    EXPECT_EQ(p.Address, "http://other.example.test:8080/x/y?z=1");
    EXPECT_EQ(p.Path, "/x/y");
    // An address without a path counts as the root.
    EXPECT_EQ(Api::AbsolutePath("http://h.test"), "/");

    // The base address is valid during this loop, so the refusal comes from the argument: no
    // leading slash, a space, a line break, another scheme, no host, or user information.
    for (const char* bad : {"home/level_up", "/with space", "/line\r\nbreak", "ftp://h.test/x", "http:///x",
                            "https://u:p@h.test/x", "http://user@h.test"})
        EXPECT_THROW(Api::Prepare(bad, {}), Sys::FormatException) << bad;
    // The base address has to pass the same check, even when the path is in order.
    Api::BaseUri = "https://u:p@game.example.test/api";
    EXPECT_THROW(Api::Prepare("/app/x", {}), Sys::FormatException);
    Api::BaseUri.clear();
    EXPECT_THROW(Api::Prepare("/app/x", {}), Sys::FormatException);
}

TEST_F(RequestPipelineTest, TimeoutRule) {
    // Zero selects the default of 10 seconds; a positive value is used as it stands.
    Api::TimeoutSeconds = 0;
    EXPECT_EQ(Api::EffectiveTimeoutSeconds(), 10);
    Api::TimeoutSeconds = 5;
    EXPECT_EQ(Api::EffectiveTimeoutSeconds(), 5);
}
