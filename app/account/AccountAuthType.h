#pragma once
// The kind of account a take-over or a link names (wire field "auth_type").

#include <cstdint>

struct AccountAuthType {
    static constexpr std::int32_t TakeOverCode = 0;  // take-over id and password
    static constexpr std::int32_t Google = 3;
    static constexpr std::int32_t Apple = 4;
};
