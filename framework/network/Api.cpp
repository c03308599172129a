#include "framework/network/Api.h"

#include <mutex>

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
}  // namespace

Sys::NullableString Api::MasterDataVersionHash() {
    std::lock_guard lock(HashMutex());
    return HashValue();
}

void Api::SetMasterDataVersionHash(Sys::NullableString hash) {
    std::lock_guard lock(HashMutex());
    HashValue() = std::move(hash);
}

}  // namespace Orvane::Network
