// libFuzzer target: any bytes go through the model decoder and the plain reader. Parse errors are expected;
// a crash, a sanitizer report, a hang, any other exception or an unstable round trip is a fault.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace Fuzz {

struct Leaf {
    std::int32_t Id = 0;
    std::int64_t Big = 0;
    double Rate = 0;
    bool Flag = false;
    Sys::NullableString Name;
    Sys::DateTime At;
    std::optional<Sys::DateTime> Until;
    std::optional<std::int32_t> State;
};
JSON_FORMATTER(Leaf,
    ("id", Id),
    ("big", Big),
    ("rate", Rate),
    ("flag", Flag),
    ("name", Name),
    ("at", At),
    ("until", Until),
    ("state", State))

struct Root {
    std::shared_ptr<Leaf> One;
    std::shared_ptr<std::vector<std::shared_ptr<Leaf>>> Many;
    std::shared_ptr<std::vector<std::int32_t>> Numbers;
    std::vector<double> Doubles;
    std::map<std::int32_t, Sys::NullableString> Names;
    std::optional<std::vector<std::uint8_t>> Crypt;
    std::shared_ptr<Root> Child;
};
JSON_FORMATTER(Root,
    ("one", One),
    ("many", Many),
    ("numbers", Numbers),
    ("doubles", Doubles),
    ("names", Names),
    ("crypt", Crypt),
    ("child", Child))

struct Table final : Json::TableResolver {
    Table() { Add<LeafFormatter>().Add<RootFormatter>(); }
};

const Json::IJsonFormatterResolver& Chain() {
    static const Table table;
    static const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    return chain;
}

}  // namespace Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto root = Json::Deserialize<std::shared_ptr<Fuzz::Root>>(text, Fuzz::Chain());
        // What was read writes, and reads back to the same text.
        const std::string once = Json::Serialize(root, Fuzz::Chain());
        const std::string twice =
            Json::Serialize(Json::Deserialize<std::shared_ptr<Fuzz::Root>>(once, Fuzz::Chain()), Fuzz::Chain());
        if (once != twice) __builtin_trap();
    } catch (const Json::JsonParseException&) {
    }
    try {
        Json::JsonReader reader(text);
        reader.SkipValue();
        reader.ReadEnd();
    } catch (const Json::JsonParseException&) {
    }
    return 0;
}
