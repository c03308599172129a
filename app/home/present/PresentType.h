#pragma once
// What a present-box entry holds: an item (every entry the server delivers) or a message.

#include <cstdint>

enum class PresentType : std::int32_t { Item = 0, Mail = 1 };
