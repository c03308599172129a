#pragma once
// The resolver of the protocol models: one formatter per model and per list type the models use.
//
// Installation: the application registers the class under its type name at start-up (Register), and the
// framework's start-up finds it through Json::ResolverRegistry and chains it ahead of the built-in resolver.

#include <cstddef>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/json/Formatter.h"

class GeneratedResolver final : public Json::IJsonFormatterResolver {
public:
    static constexpr std::string_view TypeName = "GeneratedResolver";

    // The one instance, made on first use and kept for the process.
    static const GeneratedResolver& Instance();
    // Registers Instance under TypeName with Json::ResolverRegistry; calling it again changes nothing.
    static void Register();

protected:
    // Fills the per-type cache of the base class once per type; a type outside the table stays without formatter.
    const Json::IJsonFormatterBase* Resolve(const Json::FormatterRequest& request) const override;

private:
    GeneratedResolver() = default;
    mutable std::vector<std::unique_ptr<Json::IJsonFormatterBase>> _made;
};

// The fixed table of the generated resolver: first the list types, then the models, each at its position.
class GeneratedResolverGetFormatterHelper {
public:
    // A new formatter for a type of the table, or null for any other type.
    static std::unique_ptr<Json::IJsonFormatterBase> GetFormatter(std::type_index type);
    // The position of a type in the table, or -1.
    static int IndexOf(std::type_index type);
    // The number of entries.
    static std::size_t Count();
};
