/*
 * Turns an API call into the bytes, hash and headers that go out, and turns the finished request
 * back into a result code, an error record, a time and a payload. On the way out the body comes
 * first, because the hash covers the body as sent and the headers carry the hash. On the way back
 * a failed request, a binary answer and a JSON envelope take separate roads, and anything thrown
 * while reading the envelope ends in ResolveException. Session id, keys and the encryption switch
 * are read from Api's statics at each step, so a change there affects the very next step.
 */
#include "framework/network/Resolvers.h"

#include "framework/network/Api.h"
#include "framework/network/BinaryDownloadHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/WebAddress.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Random.h"
#include "platform/json/JsonException.h"
#include "platform/net/WebRequest.h"

namespace Orvane::Network::Resolvers {
namespace {

void Append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// The envelope as it is read: "crypt" stays text here and is Base64-decoded on its own, so that text that is no
// Base64 is a format failure of the answer (a client error), not a JSON parse failure.
struct ReadEnvelope {
    std::int32_t ResultCode = 0;
    // Nullable, because Resolve decrypts whenever this has a value: an empty text still counts as
    // encrypted and fails in Decrypt for want of an IV, while no value means the payload is the
    // body itself.
    Sys::NullableString Crypt;
    Sys::DateTime Time;
};
// Defines the ReadEnvelopeFormatter that the table below registers; the quoted names are the keys
// in the server's JSON.
JSON_FORMATTER(ReadEnvelope,
    ("result_code", ResultCode),
    ("crypt", Crypt),
    ("time", Time))

class ReadEnvelopeTable final : public Json::TableResolver {
public:
    ReadEnvelopeTable() { Add<ReadEnvelopeFormatter>(); }
};

const Json::IJsonFormatterResolver& EnvelopeResolver() {
    // The chain keeps a pointer to the table, so the table is declared first: it is built before
    // the chain and destroyed after it.
    static const ReadEnvelopeTable table;
    static const Json::CompositeResolver chain({&table, &NetworkResolver()});
    return chain;
}

// An exception_ptr can only be looked into by throwing it again. A null pointer and a thrown
// object that is no std::exception both end at the fixed text below.
std::string ExceptionText(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown exception";
}

}  // namespace

// ---- cipher ----

const std::shared_ptr<const DefaultApiCryptographicResolver>& DefaultApiCryptographicResolver::Instance() {
    // Held by shared_ptr so that the client's static field can share it and later be assigned
    // another implementation. The local static is built once, on first use, even with several
    // threads.
    static const std::shared_ptr<const DefaultApiCryptographicResolver> instance =
        std::make_shared<DefaultApiCryptographicResolver>();
    return instance;
}

DefaultApiCryptographicResolver::DefaultApiCryptographicResolver(RandomSource random) : _random(std::move(random)) {
    // Encrypt calls _random without checking it, and calling an empty std::function throws, so an
    // empty one is replaced here.
    if (!_random) _random = [](std::span<std::uint8_t> buffer) { Crypto::FillRandom(buffer); };
}

std::array<std::uint8_t, 16> DefaultApiCryptographicResolver::KeyBytes(std::string_view key) {
    if (key.size() < static_cast<std::size_t>(KeyLength))
        throw Sys::ArgumentException("The crypto key must have at least 16 characters.");
    // Key characters are used as raw bytes, with no hexadecimal or Base64 decoding: 'A' becomes
    // 0x41. Characters after the sixteenth are neither used nor checked.
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(key[i]);
        if (c >= 0x80) throw Sys::ArgumentException("The first 16 characters of the crypto key must be single-byte.");
        bytes[i] = c;
    }
    return bytes;
}

std::string DefaultApiCryptographicResolver::Encrypt(std::span<const std::uint8_t> body, std::string_view key) const {
    const auto keyBytes = KeyBytes(key);
    // A new IV for each call makes equal bodies encrypt to different texts. It travels in front of
    // the ciphertext, since Decrypt has no other way to learn it.
    std::array<std::uint8_t, IvLength> iv{};
    _random(iv);
    const Bytes cipher = Crypto::EncryptAes128Cbc(keyBytes, iv, body);
    // Base64 is applied twice, and Decrypt expects the inner layer. A 5-byte body pads to 16
    // cipher bytes, which become 24 characters; with the IV that is 40 bytes, and the outer Base64
    // makes 56 characters. An empty body gives the same lengths, as PKCS7 always adds padding.
    const std::string inner = Crypto::Base64Encode(cipher);
    Bytes field(iv.begin(), iv.end());
    Append(field, inner);
    return Crypto::Base64Encode(field);
}

Bytes DefaultApiCryptographicResolver::Decrypt(std::span<const std::uint8_t> text, std::string_view key) const {
    const auto keyBytes = KeyBytes(key);
    // The outer Base64 is already removed by the caller. Checked before first() and subspan(),
    // whose behaviour is undefined when the span is shorter than the count. For a 40-byte text, 16
    // bytes are the IV and the other 24 are Base64 of 16 cipher bytes.
    if (text.size() < static_cast<std::size_t>(IvLength))
        throw Sys::CryptographicException("The encrypted payload is shorter than its IV.");
    const auto iv = text.first(IvLength);
    const auto rest = text.subspan(IvLength);
    const Bytes cipher =
        Crypto::Base64Decode(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
    return Crypto::DecryptAes128Cbc(keyBytes, iv, cipher);
}

// ---- body ----

const std::shared_ptr<const DefaultRequestBodyResolver>& DefaultRequestBodyResolver::Instance() {
    static const std::shared_ptr<const DefaultRequestBodyResolver> instance =
        std::make_shared<DefaultRequestBodyResolver>();
    return instance;
}

Bytes DefaultRequestBodyResolver::Resolve(std::span<const std::uint8_t> jsonBytes) const {
    if (!Api::UseEncrypt) return Bytes(jsonBytes.begin(), jsonBytes.end());
    CryptRequest request;
    // Resolve in DefaultResponseResolver asks for CurrentCryptoKey() again when the answer is
    // read; the key is not remembered from here.
    request.Crypt = Api::CryptographicResolver->Encrypt(jsonBytes, Api::CurrentCryptoKey());
    const std::string json = Json::Serialize(request, NetworkResolver());
    return Bytes(json.begin(), json.end());
}

// ---- hash ----

const std::shared_ptr<const DefaultRequestHashResolver>& DefaultRequestHashResolver::Instance() {
    static const std::shared_ptr<const DefaultRequestHashResolver> instance =
        std::make_shared<DefaultRequestHashResolver>();
    return instance;
}

Bytes DefaultRequestHashResolver::HashInput(std::string_view url, std::span<const std::uint8_t> body) {
    Bytes input;
    // Only a size hint: the extra 64 bytes leave room for the spaces and a session id, and a
    // longer id just makes the vector grow.
    input.reserve(url.size() + body.size() + Api::HashSecret.size() + 64);
    Append(input, url);
    input.push_back(' ');
    input.insert(input.end(), body.begin(), body.end());
    // An empty body adds no second space. Path "/a" with body "{}" and no session gives "/a {} "
    // and then the secret; with an empty body it gives "/a " and then the secret.
    if (!body.empty()) input.push_back(' ');
    if (!Api::SessionId.IsNullOrEmpty()) {
        Append(input, Api::SessionId.View());
        input.push_back(' ');
    }
    Append(input, Api::HashSecret);
    return input;
}

std::string DefaultRequestHashResolver::CreateHash(std::string_view url, std::span<const std::uint8_t> body) const {
    // The same digest text as EncryptUtility::CalcSha256 (64 lower-case hexadecimal digits).
    return Crypto::Sha256Hex(std::span<const std::uint8_t>(HashInput(url, body)));
}

// ---- headers ----

const std::shared_ptr<const DefaultRequestHeaderResolver>& DefaultRequestHeaderResolver::Instance() {
    static const std::shared_ptr<const DefaultRequestHeaderResolver> instance =
        std::make_shared<DefaultRequestHeaderResolver>();
    return instance;
}

void DefaultRequestHeaderResolver::SetRequestHeaders(Net::WebRequest& request, const std::string& requestHash) const {
    // Null and empty values are left out, not sent as blank headers. The session id is read anew
    // here, so it must not change between hashing and this call, or the header and the hash would
    // carry different sessions.
    auto set = [&request](const char* name, const Sys::NullableString& value) {
        if (!value.IsNullOrEmpty()) request.SetRequestHeader(name, value.Value());
    };
    set(SessionIdKey, Api::SessionId);
    set(MasterDataVersionHashKey, Api::MasterDataVersionHash());
    set(RequestHashKey, requestHash);
    set(AssetBundleVersionHashKey, Api::AssetBundleVersionHash);
    set(ClientVersionKey, Api::ClientVersion);
    set(PlatformIdKey, Api::PlatformId);
}

// ---- answers ----

const std::shared_ptr<const DefaultResponseResolver>& DefaultResponseResolver::Instance() {
    static const std::shared_ptr<const DefaultResponseResolver> instance = std::make_shared<DefaultResponseResolver>();
    return instance;
}

// Fills the code, error and time but does not touch the payload, so a caller that may have set
// Data clears it first. A null pointer skips the rethrow and is recorded as a client error.
void DefaultResponseResolver::ResolveException(const std::exception_ptr& error, ApiResponseBase& response) const {
    auto record = std::make_shared<ErrorObject>();
    record->ErrorType = ApiErrorType::ClientError;
    record->ResponseCode = 0;
    try {
        if (error) std::rethrow_exception(error);
        record->Message = "unknown exception";
    } catch (const Json::JsonParseException& e) {
        // The first matching handler wins, so the two specific types must stay above
        // std::exception; below it their errors would be recorded as ClientError.
        record->ErrorType = ApiErrorType::JsonParseError;
        record->Message = std::string(e.what());
    } catch (const Sys::CryptographicException& e) {
        record->ErrorType = ApiErrorType::CryptoError;
        record->Message = std::string(e.what());
    } catch (const std::exception& e) {
        record->Message = std::string(e.what());
    } catch (...) {
        record->Message = "unknown exception";
    }
    // -1 marks a failure found by the client. It matches no constant in ResultCode.h; the cause is
    // in ErrorType.
    response.ResultCode = -1;
    response.Error = std::move(record);
    response.Time = Sys::DateTime::Now();
}

void DefaultResponseResolver::Resolve(const ResponseContext& context, IResponseTarget& target) const {
    const Net::WebRequest& request = context.Request;
    // For the log lines only: never the address's user information.
    const std::string address = Sys::WebAddress::ForLog(request.Url());
    ApiResponseBase& response = target.Response();

    // The body of a failed request is not parsed, so even a JSON error in it is ignored; only the
    // HTTP status and the transport's message are kept.
    if (request.GetResult() != Net::Result::Success) {
        const long status = request.ResponseCode();
        Sys::Debug::LogError("Network Error : " + address + ", ResponseCode : " + std::to_string(status) + "\n" +
                             request.Error());
        auto record = std::make_shared<ErrorObject>();
        record->ErrorType = ApiErrorType::NetworkError;
        record->ResponseCode = static_cast<std::int32_t>(status);
        record->Message = request.Error();
        response.ResultCode = -1;
        response.Error = std::move(record);
        response.Time = Sys::DateTime::Now();
        return;
    }

    // A stream call answered with JSON goes on to the envelope below, which is how a server error
    // reaches it. The search is for a part of the header, so "application/json; charset=utf-8"
    // counts as JSON too.
    if (target.Kind() == PayloadKind::Stream &&
        request.GetResponseHeader("Content-Type").find("application/json") == std::string::npos) {
        response.ResultCode = 0;
        response.Error.reset();
        if (context.Download) target.SetStream(context.Download->GetMemoryStream());
        response.Time = Sys::DateTime::Now();
        return;
    }

    try {
        Sys::Debug::Log("Recv " + address);
        // Owns the bytes that body, and later payload, only point into, so it must live until the
        // end of the block.
        Bytes downloaded;
        std::span<const std::uint8_t> body;
        if (context.Download) {
            downloaded = context.Download->GetData();
            body = downloaded;
        } else {
            body = request.Data();
        }
        const ReadEnvelope envelope = Json::Deserialize<ReadEnvelope>(body, EnvelopeResolver());
        // Declared outside the if because payload points into it after that block has ended.
        Bytes decrypted;
        std::span<const std::uint8_t> payload = body;
        if (Api::UseEncrypt && envelope.Crypt.HasValue()) {
            // Sys::FormatException for text that is no Base64.
            const Bytes crypt = Crypto::Base64Decode(envelope.Crypt.View());
            decrypted = Api::CryptographicResolver->Decrypt(crypt, Api::CurrentCryptoKey());
            Sys::Debug::Log("Decrypt " + address);
            payload = decrypted;
        }
        // A None or Stream target skips this, so a stream call answered with JSON and result code
        // 0 succeeds with Data left unset.
        if (target.Kind() == PayloadKind::Model) target.DecodeData(payload);
        // The code comes from the outer envelope, the details from the payload. If the details
        // cannot be parsed, the catch below replaces the server's code with -1.
        if (envelope.ResultCode != 0) {
            auto error = Json::Deserialize<ErrorResponseFormat>(payload, NetworkResolver()).Error;
            if (!error) {
                error = std::make_shared<ErrorObject>();
                error->ResponseCode = static_cast<std::int32_t>(request.ResponseCode());
            }
            // Set after both ways of getting the record, so the type does not depend on what the
            // payload held.
            error->ErrorType = ApiErrorType::ServerError;
            response.ResultCode = envelope.ResultCode;
            response.Error = std::move(error);
        } else {
            response.ResultCode = 0;
            response.Error.reset();
        }
        // The server's time, for successes and server errors alike; the failure roads use the
        // device's clock.
        response.Time = envelope.Time;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        Sys::Debug::LogError("Response Parse Error " + address + "\n" + ExceptionText(error));
        // DecodeData may have filled Data before the error details failed to parse; without this a
        // failed response would still carry a payload.
        target.ClearData();
        ResolveException(error, response);
    }
}

}  // namespace Orvane::Network::Resolvers
