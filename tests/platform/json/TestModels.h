/*
 * Declares small models and their JSON formatters as shared fixtures for tests: plain numbers,
 * nullable strings, optionals, shared pointers, nested lists and maps. Each JSON_FORMATTER use
 * pairs JSON keys with members, and TestResolver gathers the resulting formatter types in one
 * table placed ahead of the built-in resolver.
 */
#pragma once
// Models shaped like the protocol's, declared the way model code declares them.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/NullableString.h"
#include "platform/json/Json.h"

namespace JsonTest {

struct Item {
    std::int32_t Id = 0;
    std::int32_t ItemId = 0;
    std::int32_t ItemCount = 0;
};
JSON_FORMATTER(Item,
    ("id", Id),
    ("item_id", ItemId),
    ("item_count", ItemCount))

struct Account {
    std::int32_t UserId = 0;
    Sys::NullableString Nickname;
    std::int64_t Sequence = 0;
    double HeartCount = 0;
    bool Tutorial = false;
    std::optional<std::int32_t> State;
    std::shared_ptr<std::vector<std::int32_t>> AuthTypes;
    std::shared_ptr<Item> Favourite;
    // A null list, an empty list and a list holding null items are three distinct states.
    std::shared_ptr<std::vector<std::shared_ptr<Item>>> Items;
};
JSON_FORMATTER(Account,
    ("user_id", UserId),
    ("nickname", Nickname),
    ("tutorial_sequence", Sequence),
    ("heart_count", HeartCount),
    ("tutorial", Tutorial),
    ("state", State),
    ("connect_auth_type_list", AuthTypes),
    ("favourite", Favourite),
    ("items", Items))

struct Empty {};
JSON_FORMATTER(Empty)

// A constructor that sets values, to tell "kept" from "zeroed".
struct Defaults {
    std::int32_t Count = 7;
    double Rate = 1.5;
    bool Flag = true;
    std::string Name = "preset";
    std::vector<std::int32_t> Plain{1, 2};
};
JSON_FORMATTER(Defaults,
    ("count", Count),
    ("rate", Rate),
    ("flag", Flag),
    ("name", Name),
    ("plain", Plain))

struct Holder {
    std::map<std::int32_t, Sys::NullableString> Names;
    std::optional<std::vector<std::uint8_t>> Crypt;
    std::vector<double> Values;
};
JSON_FORMATTER(Holder,
    ("names", Names),
    ("crypt", Crypt),
    ("values", Values))

// The resolver chain the application installs: its own table first, then the built-in one.
inline const Json::IJsonFormatterResolver& TestResolver() {
    struct Table final : Json::TableResolver {
        // A new model has to be added here as well as given a JSON_FORMATTER, or this table will
        // not know its formatter.
        Table() { Add<ItemFormatter>().Add<AccountFormatter>().Add<EmptyFormatter>().Add<DefaultsFormatter>().Add<HolderFormatter>(); }
    };
    static const Table table;
    // The chain is given the table's address, so the table must be static too and constructed
    // first; statics are destroyed in reverse order, so the table also outlives the chain.
    static const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    return chain;
}

}  // namespace JsonTest
