#pragma once
// The API client: the single road to the game server. Process-wide settings, five replaceable resolvers, and
// asynchronous POSTs on the main loop (they never block it). Every operation gives an ApiResponse and never
// throws: a failure on the way (bad address, key, codec, transport) is logged as
// "Request Parse Error <url>\n<text>" and answered as a client-side failure (result code -1).
// There is no queue, no retry and no dialog here: the call queue (NetworkModelBase) sits above.
//
// The framework's start-up writes the first six settings from the current server profile; the content catalog
// writes the client version and the asset version hash; the master-data loader writes its version hash (from
// its worker thread, hence the lock). Everything else is main-thread only. Keys, secrets and session ids are
// never logged.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/network/ApiResponse.h"
#include "framework/network/Resolvers.h"
#include "platform/core/NullableString.h"
#include "platform/core/Stream.h"
#include "platform/json/Json.h"
#include "platform/tasks/Task.h"

namespace Net {
class WebRequest;
}

namespace Orvane::Network {

class Api {
public:
    static inline Sys::NullableString PlatformId;  // "1" to "5", or none: the header is then not sent
    static inline std::string BaseUri;             // no trailing slash; paths begin with "/"
    static inline std::string HashSecret;
    static inline bool UseEncrypt = true;
    static inline std::string DefaultTemporaryCryptoKey;  // the common key, used while no session key is held
    static inline int TimeoutSeconds = 10;                // JSON posts; 0 (or less) means 10
    // Every transfer, downloads included: the connection must stand within ConnectTimeoutSeconds, and a
    // transfer that moves fewer than LowSpeedBytesPerSecond for LowSpeedTimeSeconds in a row ends as a network
    // error (so a stalled download never holds the call queue). 0 or less means the default.
    static inline int ConnectTimeoutSeconds = 10;
    static inline long LowSpeedBytesPerSecond = 1;
    static inline int LowSpeedTimeSeconds = 30;
    // The largest JSON answer taken; a larger one is refused as a network error before it is held in memory.
    static constexpr std::uint64_t DefaultMaxResponseBytes = 64ull * 1024 * 1024;
    static inline std::uint64_t MaxResponseBytes = DefaultMaxResponseBytes;
    static inline std::string ClientVersion;
    static inline Sys::NullableString AssetBundleVersionHash;
    // Written by the session calls; cleared when server information is fetched or a session is requested.
    static inline Sys::NullableString SessionId;
    static inline Sys::NullableString TemporaryCommonKey;

    static Sys::NullableString MasterDataVersionHash();
    static void SetMasterDataVersionHash(Sys::NullableString hash);

    // Defined with the pipeline (not inline), so that code reading only the settings above needs no link to it.
    static std::shared_ptr<const Resolvers::IApiCryptographicResolver> CryptographicResolver;
    static std::shared_ptr<const Resolvers::IRequestHashResolver> RequestHashResolver;
    static std::shared_ptr<const Resolvers::IRequestHeaderResolver> RequestHeaderResolver;
    static std::shared_ptr<const Resolvers::IRequestBodyResolver> RequestBodyResolver;
    static std::shared_ptr<const Resolvers::IResponseResolver> ResponseResolver;

    // The key of body encryption and answer decryption: the session key when one is held (even an empty one),
    // else the common key.
    static std::string CurrentCryptoKey();

    using Bytes = std::vector<std::uint8_t>;

    // Serialises `body` with the default JSON resolver and posts it. Post<TReq>(url, body) decodes no data.
    template <class TReq, class TRes = ApiModel>
    static Tasks::Task<ApiResponse<TRes>> Post(std::string url, TReq body);
    // An empty body; Post(url) decodes no data.
    template <class TRes = ApiModel>
    static Tasks::Task<ApiResponse<TRes>> Post(std::string url) {
        return PostBytes<TRes>(std::move(url), {});
    }
    // Builds the address (BaseUri + url for a relative url), the body and the hash, and sends.
    template <class TRes>
    static Tasks::Task<ApiResponse<TRes>> PostBytes(std::string url, Bytes jsonBytes);
    // One POST of the given bytes to the absolute address.
    template <class TRes>
    static Tasks::Task<ApiResponse<TRes>> SendRequest(std::string url, Bytes bodyRaw, std::string hash);

    // Binary downloads: the answer is kept in memory and, when savePath is not empty, written to a temporary file
    // beside it that replaces the file only once the transfer is complete (a cut-off or failed download leaves
    // the file as it was). No total time-out (the connect time-out and the low-speed limit hold). Redirects are
    // followed, never from https to http and never with the protocol headers to another origin. An answer whose
    // Content-Type holds "application/json" is read as an envelope instead.
    template <class TReq>
    static Tasks::Task<ApiResponse<Sys::Stream>> PostBinaryRequest(std::string url, TReq body, std::string savePath);
    static Tasks::Task<ApiResponse<Sys::Stream>> PostBinaryRequest(std::string url, std::string savePath);
    static Tasks::Task<ApiResponse<Sys::Stream>> PostBinaryRequest(std::string url, Bytes jsonBytes,
                                                                    std::string savePath);
    static Tasks::Task<ApiResponse<Sys::Stream>> SendBinaryRequest(std::string url, Bytes bodyRaw,
                                                                    std::string savePath, std::string hash);

    // The parts of a post (public for tests and the benchmark).
    struct Prepared {
        std::string Address;  // absolute
        std::string Path;     // the address's absolute path, hashed
        Bytes Body;           // as sent
        std::string Hash;
    };
    // Throws Sys::FormatException for an address that cannot be used, and whatever the resolvers throw.
    static Prepared Prepare(std::string_view url, std::span<const std::uint8_t> jsonBytes);
    // Absolute address of a relative or absolute url; throws Sys::FormatException (also for an address whose
    // authority carries user information, "user:password@host").
    static std::string ResolveAddress(std::string_view url);
    // The absolute path of an absolute address ("/" when it has none), without query or fragment.
    static std::string AbsolutePath(std::string_view address);
    // The effective time-out of JSON posts in seconds.
    static int EffectiveTimeoutSeconds();

private:
    // A JSON post (time-out, no redirect, the answer's size budget) or a binary download.
    static std::shared_ptr<Net::WebRequest> CreateRequest(const std::string& url, Bytes bodyRaw,
                                                          const std::string& hash, bool binary);
    static void LogRequestFailure(std::string_view url, const std::exception_ptr& error);
    template <class TRes>
    static ApiResponse<TRes> RequestFailure(std::string_view url, const std::exception_ptr& error) {
        LogRequestFailure(url, error);
        return ResponseResolver->ResolveException<TRes>(error);
    }
    static Tasks::Task<void> Await(std::shared_ptr<Net::WebRequest> request);
    template <class TRes>
    static ApiResponse<TRes> ResolveCompleted(const Net::WebRequest& request, const std::string& url);
};

// ---- templates ----

template <class TReq, class TRes>
Tasks::Task<ApiResponse<TRes>> Api::Post(std::string url, TReq body) {
    Bytes bytes;
    std::exception_ptr error;
    try {
        const std::string json = Json::Serialize(body);
        bytes.assign(json.begin(), json.end());
    } catch (...) {
        error = std::current_exception();
    }
    if (error) co_return RequestFailure<TRes>(url, error);
    co_return co_await PostBytes<TRes>(std::move(url), std::move(bytes));
}

template <class TRes>
Tasks::Task<ApiResponse<TRes>> Api::PostBytes(std::string url, Bytes jsonBytes) {
    Prepared prepared;
    std::exception_ptr error;
    try {
        prepared = Prepare(url, jsonBytes);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) co_return RequestFailure<TRes>(url, error);
    co_return co_await SendRequest<TRes>(std::move(prepared.Address), std::move(prepared.Body),
                                         std::move(prepared.Hash));
}

template <class TRes>
Tasks::Task<ApiResponse<TRes>> Api::SendRequest(std::string url, Bytes bodyRaw, std::string hash) {
    std::shared_ptr<Net::WebRequest> request;
    std::exception_ptr error;
    try {
        request = CreateRequest(url, std::move(bodyRaw), hash, false);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) co_return RequestFailure<TRes>(url, error);
    co_await Await(request);
    co_return ResolveCompleted<TRes>(*request, url);
}

template <class TRes>
ApiResponse<TRes> Api::ResolveCompleted(const Net::WebRequest& request, const std::string& url) {
    try {
        return ResponseResolver->Resolve<TRes>(Resolvers::ResponseContext{request, nullptr});
    } catch (...) {
        // Only a replaced resolver can get here; the default never throws.
        return RequestFailure<TRes>(url, std::current_exception());
    }
}

template <class TReq>
Tasks::Task<ApiResponse<Sys::Stream>> Api::PostBinaryRequest(std::string url, TReq body, std::string savePath) {
    Bytes bytes;
    std::exception_ptr error;
    try {
        const std::string json = Json::Serialize(body);
        bytes.assign(json.begin(), json.end());
    } catch (...) {
        error = std::current_exception();
    }
    if (error) co_return RequestFailure<Sys::Stream>(url, error);
    co_return co_await PostBinaryRequest(std::move(url), std::move(bytes), std::move(savePath));
}

}  // namespace Orvane::Network
