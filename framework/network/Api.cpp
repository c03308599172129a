/*
 * Turns a url and JSON bytes into a POST, and the finished transfer into an ApiResponse. Prepare
 * settles the address, then has the resolvers make the body and the hash; CreateRequest adds
 * limits and headers; after the wait ResponseResolver reads the outcome. A download also feeds a
 * BinaryDownloadHandler, which is completed, read, committed on success and released, in that
 * order. Exceptions caught on the way become failure responses. Settings and resolvers are shared
 * statics, read when a step needs them.
 */
#include "framework/network/Api.h"

#include <mutex>

#include "framework/network/BinaryDownloadHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/WebAddress.h"
#include "platform/net/WebRequest.h"

namespace Orvane::Network {
namespace {

std::mutex& HashMutex() {
    static std::mutex mutex;
    return mutex;
}
Sys::NullableString& HashValue() {
    static Sys::NullableString value;
    return value;
}

bool IsSchemeChar(char c, bool first) {
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The length of "scheme:" when the text starts with a scheme followed by "://", else 0.
std::size_t SchemeLength(std::string_view url) {
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == ':') return (i > 0 && url.substr(i).starts_with("://")) ? i + 1 : 0;
        if (!IsSchemeChar(url[i], i == 0)) return 0;
    }
    return 0;
}

void CheckCharacters(std::string_view text) {
    // The bytes must be unsigned: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // refused as control characters.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f) throw Sys::FormatException("The address holds a space or a control character.");
}

constexpr int BinaryBufferSize = 4096;

}  // namespace

std::shared_ptr<const Resolvers::IApiCryptographicResolver> Api::CryptographicResolver =
    Resolvers::DefaultApiCryptographicResolver::Instance();
std::shared_ptr<const Resolvers::IRequestHashResolver> Api::RequestHashResolver =
    Resolvers::DefaultRequestHashResolver::Instance();
std::shared_ptr<const Resolvers::IRequestHeaderResolver> Api::RequestHeaderResolver =
    Resolvers::DefaultRequestHeaderResolver::Instance();
std::shared_ptr<const Resolvers::IRequestBodyResolver> Api::RequestBodyResolver =
    Resolvers::DefaultRequestBodyResolver::Instance();
// Read only after the transfer ends, so replacing it also affects requests already on their way.
std::shared_ptr<const Resolvers::IResponseResolver> Api::ResponseResolver =
    Resolvers::DefaultResponseResolver::Instance();

// Returns a copy made under the lock, so no caller holds a reference into a value another thread
// may be replacing.
Sys::NullableString Api::MasterDataVersionHash() {
    std::lock_guard lock(HashMutex());
    return HashValue();
}

void Api::SetMasterDataVersionHash(Sys::NullableString hash) {
    std::lock_guard lock(HashMutex());
    HashValue() = std::move(hash);
}

std::string Api::CurrentCryptoKey() {
    return TemporaryCommonKey.HasValue() ? TemporaryCommonKey.Value() : DefaultTemporaryCryptoKey;
}

int Api::EffectiveTimeoutSeconds() { return TimeoutSeconds > 0 ? TimeoutSeconds : 10; }

std::string Api::ResolveAddress(std::string_view url) {
    CheckCharacters(url);
    std::string address;
    if (SchemeLength(url) > 0) {
        address = std::string(url);
    } else {
        if (!url.empty() && url.front() != '/' && url.front() != '?')
            throw Sys::FormatException("A relative address must begin with \"/\".");
        CheckCharacters(BaseUri);
        address = BaseUri + std::string(url);
    }
    // From here on the joined address is checked, so a faulty BaseUri is caught as well as a
    // faulty absolute url.
    const std::size_t scheme = SchemeLength(address);
    if (scheme == 0) throw Sys::FormatException("The address is not absolute (is the base address set?).");
    // Only this copy is lower-cased: "HTTPS" passes the test, and the address is returned as it
    // was spelled.
    std::string lowerScheme = address.substr(0, scheme - 1);
    for (char& c : lowerScheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowerScheme != "http" && lowerScheme != "https")
        throw Sys::FormatException("Only http and https addresses are allowed.");
    const std::size_t hostStart = scheme + 2;
    const std::size_t hostEnd = address.find_first_of("/?#", hostStart);
    if ((hostEnd == std::string::npos ? address.size() : hostEnd) == hostStart)
        throw Sys::FormatException("The address has no host.");
    // Credentials in the address would travel with every request and show in the log lines.
    if (Sys::WebAddress::HasUserInfo(address))
        throw Sys::FormatException("The address carries user information (user:password@host), which is not allowed.");
    return address;
}

std::string Api::AbsolutePath(std::string_view address) {
    const std::size_t scheme = SchemeLength(address);
    const std::size_t hostStart = scheme == 0 ? 0 : scheme + 2;
    std::size_t pathStart = address.find_first_of("/?#", hostStart);
    if (pathStart == std::string_view::npos || address[pathStart] != '/') return "/";
    const std::size_t pathEnd = address.find_first_of("?#", pathStart);
    return std::string(address.substr(pathStart, pathEnd == std::string_view::npos ? std::string_view::npos
                                                                                   : pathEnd - pathStart));
}

// The order matters: the hash covers the path of the resolved address and the body as
// RequestBodyResolver returned it. A path in BaseUri is therefore hashed too: a base ending in
// "/v1" with the url "/login" gives "/v1/login".
Api::Prepared Api::Prepare(std::string_view url, std::span<const std::uint8_t> jsonBytes) {
    Prepared p;
    p.Address = ResolveAddress(url);
    p.Path = AbsolutePath(p.Address);
    p.Body = RequestBodyResolver->Resolve(jsonBytes);
    p.Hash = RequestHashResolver->CreateHash(p.Path, p.Body);
    return p;
}

std::shared_ptr<Net::WebRequest> Api::CreateRequest(const std::string& url, Bytes bodyRaw, const std::string& hash,
                                                    bool binary) {
    // An empty body sends no upload (Content-Length 0).
    auto request = Net::WebRequest::Post(url, std::move(bodyRaw), "application/json");
    request->SetConnectTimeoutSeconds(ConnectTimeoutSeconds);
    request->SetLowSpeedLimit(LowSpeedBytesPerSecond, LowSpeedTimeSeconds);
    if (!binary) {
        // A JSON post answers where it was sent: a 3xx is a failed transfer, never followed.
        request->SetTimeoutSeconds(EffectiveTimeoutSeconds());
        request->SetFollowRedirects(false);
        request->SetMaxBodyBytes(MaxResponseBytes);
    }
    RequestHeaderResolver->SetRequestHeaders(*request, hash);
    return request;
}

void Api::LogRequestFailure(std::string_view url, const std::exception_ptr& error) {
    std::string text;
    // An exception_ptr can be read only by rethrowing it. A null one leaves the text empty.
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "unknown exception";
    }
    Sys::Debug::LogError("Request Parse Error " + Sys::WebAddress::ForLog(url) + "\n" + text);
}

// Keeps Net::SendAsync out of the header, whose templates then need only the forward declaration
// of WebRequest.
Tasks::Task<void> Api::Await(std::shared_ptr<Net::WebRequest> request) { return Net::SendAsync(std::move(request)); }

Tasks::Task<ApiResponse<Sys::Stream>> Api::PostBinaryRequest(std::string url, std::string savePath) {
    // The Bytes argument selects the non-template overload, so the empty body is not serialised as
    // JSON.
    co_return co_await PostBinaryRequest(std::move(url), Bytes{}, std::move(savePath));
}

Tasks::Task<ApiResponse<Sys::Stream>> Api::PostBinaryRequest(std::string url, Bytes jsonBytes, std::string savePath) {
    Prepared prepared;
    std::exception_ptr error;
    try {
        prepared = Prepare(url, jsonBytes);
    } catch (...) {
        error = std::current_exception();
    }
    // Logs the url as the caller gave it, since prepared.Address is still empty when resolving
    // failed.
    if (error) co_return RequestFailure<Sys::Stream>(url, error);
    co_return co_await SendBinaryRequest(std::move(prepared.Address), std::move(prepared.Body),
                                         std::move(savePath), std::move(prepared.Hash));
}

// The parameters are values because the coroutine outlives the call expression; references to the
// caller's temporaries could dangle after the first suspension.
Tasks::Task<ApiResponse<Sys::Stream>> Api::SendBinaryRequest(std::string url, Bytes bodyRaw, std::string savePath,
                                                             std::string hash) {
    std::shared_ptr<Net::WebRequest> request;
    std::shared_ptr<BinaryDownloadHandler> handler;
    std::exception_ptr error;
    try {
        handler = std::make_shared<BinaryDownloadHandler>(BinaryBufferSize, savePath);
        request = CreateRequest(url, std::move(bodyRaw), hash, true);  // no total time-out for a download
        // The callbacks own nothing: the handler is kept alive by the shared_ptr in this
        // coroutine's frame, which must last until the transfer is over.
        BinaryDownloadHandler* raw = handler.get();
        request->SetReceiveHandler([raw](std::span<const std::uint8_t> chunk) { return raw->ReceiveData(chunk); },
                                   [raw](std::uint64_t length) { raw->ReceiveContentLength(length); });
    } catch (...) {
        error = std::current_exception();
    }
    if (error) co_return RequestFailure<Sys::Stream>(url, error);
    co_await Await(request);
    handler->CompleteContent();
    ApiResponse<Sys::Stream> response;
    // A throwing resolver is turned into a response here, so that the Release below is still
    // reached.
    try {
        response = ResponseResolver->Resolve<Sys::Stream>(Resolvers::ResponseContext{*request, handler.get()});
    } catch (...) {
        response = RequestFailure<Sys::Stream>(url, std::current_exception());
    }
    // Only a complete transfer replaces the stored file.
    if (request->GetResult() == Net::Result::Success) {
        try {
            handler->Commit();
        } catch (...) {
            Sys::Debug::LogError("The download could not be stored: " + Sys::WebAddress::ForLog(url));
            // Replaces even a good response, so the caller does not take the file as stored.
            // RequestFailure is not used because it would log a second line.
            response = ResponseResolver->ResolveException<Sys::Stream>(std::current_exception());
        }
    }
    // Also reached after a failed transfer, where Commit was not called.
    handler->Release();
    co_return response;
}

}  // namespace Orvane::Network
