#pragma once
// Date-times as ISO 8601 text.
//
// Written: YYYY-MM-DDTHH:MM:SS, then "." and exactly seven fraction digits only when there is a sub-second part,
// then "Z" for a UTC value, the device's offset at that time (+HH:MM / -HH:MM) for a local value, nothing for
// a value without zone.
// Read: YYYY, YYYY-MM, YYYY-MM-DD (midnight, no zone) or YYYY-MM-DDTHH:MM:SS with an optional fraction (the
// first seven digits are used, further ones ignored) and an optional zone: "Z" gives a UTC value, +HH:MM or
// -HH:MM the same instant in the device's local time (kind Local), none a value without zone. Any other text,
// an impossible field (month 13, 30 February) or an instant outside year 1..9999 is a JsonParseException.

#include <string>
#include <string_view>

#include "platform/core/DateTime.h"
#include "platform/json/Formatter.h"

namespace Json {

std::string FormatDateTime(const Sys::DateTime& value);
// False when text fits none of the read forms.
bool TryParseDateTime(std::string_view text, Sys::DateTime& value);

class DateTimeFormatter final : public IJsonFormatter<Sys::DateTime> {
public:
    void Serialize(JsonWriter& writer, const Sys::DateTime& value,
                   const IJsonFormatterResolver& resolver) const override;
    Sys::DateTime Deserialize(JsonReader& reader, const IJsonFormatterResolver& resolver) const override;
};

}  // namespace Json
