#pragma once
// Shared by the game endpoint files of the local game server: body reading, answer writing and the small
// copies the answers are made of. Internal to the devserver.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Random.h"
#include "tools/devserver/DevServerSettings.h"
#include "tools/devserver/GameServer.h"

namespace DevServer {
namespace M = ::Server::Models;

inline std::string RandomHex(std::size_t bytes) { return Crypto::ToHexLower(Crypto::RandomBytes(bytes)); }

template <class T>
inline T Read(const Request& request) {
    if (request.Json.empty()) return T{};
    return Json::Deserialize<T>(request.Json, Resolver());
}

template <class T>
std::string Write(const T& value) {
    return Json::Serialize(value, Resolver());
}

template <class T>
std::shared_ptr<T> Share(const T& value) {
    return std::make_shared<T>(value);
}

template <class T>
std::shared_ptr<std::vector<std::shared_ptr<T>>> ShareList(const std::vector<T>& values) {
    auto list = std::make_shared<std::vector<std::shared_ptr<T>>>();
    for (const auto& v : values) list->push_back(std::make_shared<T>(v));
    return list;
}

inline bool ValidHearts(double value) { return std::isfinite(value) && value >= 0; }

inline Answer Bad(const std::string& message) { return Answer::Error(GameCodes::BadRequest, message); }


}  // namespace DevServer
