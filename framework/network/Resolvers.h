#pragma once
// The five replaceable stages of the API client: request body, cipher, request hash, request headers, and the
// reading of every answer into one ApiResponse. Each default is a stateless singleton (Instance()); the client
// holds them in its static fields, and any of them can be replaced by assigning another implementation.

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/network/ApiResponse.h"

namespace Net {
class WebRequest;
}

namespace Orvane::Network {
class BinaryDownloadHandler;
}

namespace Orvane::Network::Resolvers {

using Bytes = std::vector<std::uint8_t>;

class IApiCryptographicResolver {
public:
    virtual ~IApiCryptographicResolver() = default;
    // `text` is the Base64-decoded "crypt" of an answer. Throws on a wrong key, damaged data or bad Base64.
    virtual Bytes Decrypt(std::span<const std::uint8_t> text, std::string_view key) const = 0;
    // The crypt field text of a request.
    virtual std::string Encrypt(std::span<const std::uint8_t> body, std::string_view key) const = 0;
};

class IRequestHashResolver {
public:
    virtual ~IRequestHashResolver() = default;
    // `url` is the absolute path of the address, `body` the bytes exactly as sent.
    virtual std::string CreateHash(std::string_view url, std::span<const std::uint8_t> body) const = 0;
};

class IRequestHeaderResolver {
public:
    virtual ~IRequestHeaderResolver() = default;
    virtual void SetRequestHeaders(Net::WebRequest& request, const std::string& requestHash) const = 0;
};

class IRequestBodyResolver {
public:
    virtual ~IRequestBodyResolver() = default;
    virtual Bytes Resolve(std::span<const std::uint8_t> jsonBytes) const = 0;
};

// What an answer is read into: the response of one payload type.
enum class PayloadKind { Model, None, Stream };

class IResponseTarget {
public:
    virtual ~IResponseTarget() = default;
    virtual PayloadKind Kind() const = 0;
    virtual ApiResponseBase& Response() = 0;
    // Decodes the payload into Data (Model only); throws what the codec throws.
    virtual void DecodeData(std::span<const std::uint8_t> payload) = 0;
    // Stream only.
    virtual void SetStream(std::shared_ptr<Sys::Stream> stream) = 0;
    virtual void ClearData() = 0;
};

template <class TRes>
class ResponseTarget final : public IResponseTarget {
public:
    PayloadKind Kind() const override {
        if constexpr (std::is_same_v<TRes, ApiModel>) return PayloadKind::None;
        else if constexpr (std::is_same_v<TRes, Sys::Stream>) return PayloadKind::Stream;
        else return PayloadKind::Model;
    }
    ApiResponseBase& Response() override { return value; }
    void DecodeData(std::span<const std::uint8_t> payload) override {
        if constexpr (!std::is_same_v<TRes, ApiModel> && !std::is_same_v<TRes, Sys::Stream>)
            value.Data = std::make_shared<TRes>(Json::Deserialize<TRes>(payload));
        else (void)payload;
    }
    void SetStream(std::shared_ptr<Sys::Stream> stream) override {
        if constexpr (std::is_same_v<TRes, Sys::Stream>) value.Data = std::move(stream);
        else (void)stream;
    }
    void ClearData() override { value.Data.reset(); }
    ApiResponse<TRes> value;
};

// A completed HTTP request and, for binary posts, its download handler (which holds the body).
struct ResponseContext {
    const Net::WebRequest& Request;
    BinaryDownloadHandler* Download = nullptr;
};

class IResponseResolver {
public:
    virtual ~IResponseResolver() = default;
    // Never throws: every road ends in the target's response.
    virtual void Resolve(const ResponseContext& context, IResponseTarget& target) const = 0;
    virtual void ResolveException(const std::exception_ptr& error, ApiResponseBase& response) const = 0;

    template <class TRes>
    ApiResponse<TRes> Resolve(const ResponseContext& context) const {
        ResponseTarget<TRes> target;
        Resolve(context, target);
        return std::move(target.value);
    }
    template <class TRes>
    ApiResponse<TRes> ResolveException(const std::exception_ptr& error) const {
        ApiResponse<TRes> response;
        ResolveException(error, response);
        return response;
    }
};

// AES-128-CBC/PKCS7; the field is Base64(IV, then the ASCII bytes of Base64(ciphertext)).
class DefaultApiCryptographicResolver final : public IApiCryptographicResolver {
public:
    static constexpr int IvLength = 16;
    static constexpr int KeyLength = 16;
    static constexpr int KeyByteLength = 128;
    using RandomSource = std::function<void(std::span<std::uint8_t>)>;

    static const std::shared_ptr<const DefaultApiCryptographicResolver>& Instance();
    // The IV comes from `random` (the system's strong generator by default; tests pass a fixed one).
    explicit DefaultApiCryptographicResolver(RandomSource random = {});

    Bytes Decrypt(std::span<const std::uint8_t> text, std::string_view key) const override;
    std::string Encrypt(std::span<const std::uint8_t> body, std::string_view key) const override;

    // The 16 key bytes: the first 16 characters of the key text, which must all be single-byte. Throws
    // Sys::ArgumentException otherwise.
    static std::array<std::uint8_t, 16> KeyBytes(std::string_view key);

private:
    RandomSource _random;
};

// {"crypt": field} when encryption is on (keyed by the session key, or the common key before a session), the
// JSON unchanged otherwise. An empty body is encrypted too.
class DefaultRequestBodyResolver final : public IRequestBodyResolver {
public:
    static const std::shared_ptr<const DefaultRequestBodyResolver>& Instance();
    Bytes Resolve(std::span<const std::uint8_t> jsonBytes) const override;
};

// SHA-256 hex of: path, " ", body, [" " when the body is not empty], [session id, " "], hash secret.
class DefaultRequestHashResolver final : public IRequestHashResolver {
public:
    static const std::shared_ptr<const DefaultRequestHashResolver>& Instance();
    std::string CreateHash(std::string_view url, std::span<const std::uint8_t> body) const override;
    // The bytes that are hashed (for tests; never log them: they end with the secret).
    static Bytes HashInput(std::string_view url, std::span<const std::uint8_t> body);
};

// The six protocol headers, in this order, each only when its value is not empty.
class DefaultRequestHeaderResolver final : public IRequestHeaderResolver {
public:
    static constexpr const char* SessionIdKey = "X-APPS-SESSIONID";
    static constexpr const char* MasterDataVersionHashKey = "X-APPS-MASTERDATA-VERSIONHASH";
    static constexpr const char* RequestHashKey = "X-APPS-REQUESTHASH";
    static constexpr const char* AssetBundleVersionHashKey = "X-APPS-ASSETBUNDLE-VERSIONHASH";
    static constexpr const char* ClientVersionKey = "X-APPS-CLIENT-VERSION";
    static constexpr const char* PlatformIdKey = "X-APPS-PLATFORM-ID";

    static const std::shared_ptr<const DefaultRequestHeaderResolver>& Instance();
    void SetRequestHeaders(Net::WebRequest& request, const std::string& requestHash) const override;
};

// Transport failure or HTTP status >= 400 first, then a binary answer, then the envelope (decrypted when
// encryption is on and it has "crypt"), its payload decoded before the result code is looked at.
class DefaultResponseResolver final : public IResponseResolver {
public:
    static const std::shared_ptr<const DefaultResponseResolver>& Instance();
    using IResponseResolver::Resolve;
    using IResponseResolver::ResolveException;
    void Resolve(const ResponseContext& context, IResponseTarget& target) const override;
    void ResolveException(const std::exception_ptr& error, ApiResponseBase& response) const override;
};

}  // namespace Orvane::Network::Resolvers
