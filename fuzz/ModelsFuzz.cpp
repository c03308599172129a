// libFuzzer target: the client's protocol models through the generated resolver. The first byte picks the answer
// model, the rest is its JSON. Parse errors (and the missing formatter of "any" members) are expected; a crash, a
// sanitizer report, a hang, any other exception or an unstable round trip is a fault.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/codecs/GeneratedResolver.h"
#include "fuzz/FuzzInputs.h"
#include "platform/json/Json.h"

namespace {

const Json::IJsonFormatterResolver& Chain() {
    static const Json::CompositeResolver chain({&GeneratedResolver::Instance(), &Json::BuiltinResolver::Instance()});
    return chain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view json(reinterpret_cast<const char*>(data) + 1, size - 1);
    Fuzz::AnswerModels::With(data[0] % Fuzz::AnswerModels::Count, [&]<class T>() {
        try {
            const auto model = Json::Deserialize<std::shared_ptr<T>>(json, Chain());
            // What was read writes, and reads back to the same text.
            const std::string once = Json::Serialize(model, Chain());
            const std::string twice = Json::Serialize(Json::Deserialize<std::shared_ptr<T>>(once, Chain()), Chain());
            if (once != twice) __builtin_trap();
        } catch (const Json::JsonParseException&) {
        } catch (const Json::FormatterNotRegisteredException&) {
            // A model with a member of type "any": such a member has no formatter, so writing the model (and
            // reading it when the key is present) fails by design.
        }
    });
    return 0;
}
