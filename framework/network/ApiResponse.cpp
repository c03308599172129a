/*
 * Gives the error types printable names and builds the JSON resolver for the envelope and error
 * records. NetworkResolver asks the table of these records' formatters first, then the built-in
 * ones.
 */
#include "framework/network/ApiResponse.h"

namespace Orvane::Network {

const char* ApiErrorTypeName(ApiErrorType type) noexcept {
    switch (type) {
        case ApiErrorType::ClientError: return "ClientError";
        case ApiErrorType::ServerError: return "ServerError";
        case ApiErrorType::NetworkError: return "NetworkError";
        case ApiErrorType::CryptoError: return "CryptoError";
        case ApiErrorType::JsonParseError: return "JsonParseError";
    }
    // Reached only by a value outside the enum, since the switch covers all five.
    return "Unknown";
}

namespace {
class NetworkTable final : public Json::TableResolver {
public:
    NetworkTable() {
        Add<ErrorObjectFormatter>()
            .Add<ApiResponseBaseFormatter>()
            .Add<ResponseFormatFormatter>()
            .Add<ErrorResponseFormatFormatter>()
            .Add<CryptRequestFormatter>();
    }
};
}  // namespace

const Json::IJsonFormatterResolver& NetworkResolver() {
    static const NetworkTable table;
    // The chain is given the table's address, so the table is static too and built first.
    static const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    return chain;
}

}  // namespace Orvane::Network
