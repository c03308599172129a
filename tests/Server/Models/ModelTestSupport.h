#pragma once
// The resolver chain the framework installs, and a table form for literal round trips.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "app/codecs/GeneratedResolver.h"
#include "platform/core/DateTime.h"
#include "platform/json/Json.h"

namespace ModelTest {

inline const Json::IJsonFormatterResolver& Chain() {
    static const Json::CompositeResolver chain({&GeneratedResolver::Instance(), &Json::BuiltinResolver::Instance()});
    return chain;
}

template <class T>
std::string Write(const T& value) {
    return Json::Serialize(value, Chain());
}

template <class T>
T Read(std::string_view json) {
    return Json::Deserialize<T>(json, Chain());
}

inline Sys::DateTime Utc(int year, int month, int day, int hour, int minute, int second, std::int64_t extraTicks = 0) {
    const Sys::DateTime whole(year, month, day, hour, minute, second, Sys::DateTimeKind::Utc);
    return Sys::DateTime(whole.Ticks() + extraTicks, Sys::DateTimeKind::Utc);
}

// Same instant and same kind (DateTime's == compares the instant only).
inline void ExpectTime(const Sys::DateTime& actual, const Sys::DateTime& expected) {
    EXPECT_EQ(actual.Ticks(), expected.Ticks());
    EXPECT_EQ(actual.Kind(), expected.Kind());
}
inline void ExpectTime(const std::optional<Sys::DateTime>& actual, const Sys::DateTime& expected) {
    ASSERT_TRUE(actual.has_value());
    ExpectTime(*actual, expected);
}

// One literal: read it as T, check the members, write it back and compare with the literal.
struct RoundTripCase {
    std::string Name;
    std::function<void()> Run;
};

template <class T>
RoundTripCase Case(std::string json, std::function<void(const T&)> check) {
    std::string name = typeid(T).name();
    return {name, [json = std::move(json), check = std::move(check), name]() {
                SCOPED_TRACE(name);
                T model;
                ASSERT_NO_THROW(model = Read<T>(json));
                check(model);
                EXPECT_EQ(Write(model), json);
            }};
}

}  // namespace ModelTest
