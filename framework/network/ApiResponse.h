#pragma once
// The one result shape of every server call, the response envelope and the error records, with their wire keys.
// Success is decided by the absence of the error record: `if (!response.Error)`.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/network/ApiModel.h"
#include "platform/core/DateTime.h"
#include "platform/core/NullableString.h"
#include "platform/core/Stream.h"
#include "platform/json/Json.h"

namespace Orvane::Network {

enum class ApiErrorType { ClientError = 0, ServerError = 1, NetworkError = 2, CryptoError = 3, JsonParseError = 4 };

const char* ApiErrorTypeName(ApiErrorType type) noexcept;

struct ErrorObject {
    ApiErrorType ErrorType = ApiErrorType::ClientError;  // set by the client, not on the wire
    std::int32_t ResponseCode = 0;
    Sys::NullableString Message;
    Sys::NullableString Trace;
};
JSON_FORMATTER(ErrorObject,
    ("ResponseCode", ResponseCode),
    ("message", Message),
    ("trace", Trace))

// The part of every response that does not depend on the payload type. Result codes: 0 on success, the
// server's code on a server error, -1 for every failure found on the client side; a call dropped by the call
// queue has 0 with an (empty) error record.
struct ApiResponseBase {
    std::int32_t ResultCode = 0;
    std::shared_ptr<ErrorObject> Error;
    Sys::DateTime Time;

    bool IsSuccess() const noexcept { return !Error; }
};
JSON_FORMATTER(ApiResponseBase,
    ("ResultCode", ResultCode),
    ("Error", Error),
    ("Time", Time))

// Data is the decoded payload model, or the in-memory stream (positioned at 0) of a binary answer.
// ApiResponse<> (payload type ApiModel) decodes no data.
template <class T = ApiModel>
struct ApiResponse : ApiResponseBase {
    std::shared_ptr<T> Data;
};

// The envelope of every JSON answer. Without "crypt" the payload is the envelope object itself.
struct ResponseFormat {
    std::int32_t ResultCode = 0;
    std::optional<std::vector<std::uint8_t>> Crypt;
    Sys::DateTime Time;
};
JSON_FORMATTER(ResponseFormat,
    ("result_code", ResultCode),
    ("crypt", Crypt),
    ("time", Time))

struct ErrorResponseFormat {
    std::shared_ptr<ErrorObject> Error;
};
JSON_FORMATTER(ErrorResponseFormat,
    ("error", Error))

// The encrypted request body.
struct CryptRequest {
    Sys::NullableString Crypt;
};
JSON_FORMATTER(CryptRequest,
    ("crypt", Crypt))

// Serves the records above, then the built-in types. Independent of the default resolver chain.
const Json::IJsonFormatterResolver& NetworkResolver();

}  // namespace Orvane::Network
