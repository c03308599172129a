// libFuzzer target: content catalog texts through the catalog parser and into the locator list. A refusal
// (Sys::InvalidDataException) is expected; a crash, a sanitizer report, a hang or any other exception is a fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/assets/Addressables.h"
#include "platform/assets/Catalog.h"
#include "platform/core/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto locator = Assets::ParseContentCatalog(text, "http://127.0.0.1/assets", "fuzz");
        std::vector<Assets::LocationPtr> locations;
        for (const char* key : {"icon", "shared", "home", ""}) locator->Locate(key, locations);
    } catch (const Sys::InvalidDataException&) {
    }
    return 0;
}
