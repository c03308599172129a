#pragma once
// The formatter contract and the resolver chain.
//
// A formatter writes and reads exactly one C++ type. A resolver answers the formatter of a type, or none; every
// resolver caches its answers per type (one lookup in a flat array after the first request), so a formatter is
// made at most once per resolver and type. Formatters receive the resolver in use with each call and find the
// formatters of nested values through it, so a chain decides every nested type too.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Json {

class JsonWriter;
class JsonReader;
class IJsonFormatterResolver;

class IJsonFormatterBase {
public:
    virtual ~IJsonFormatterBase() = default;
};

template <class T>
class IJsonFormatter : public IJsonFormatterBase {
public:
    using ValueType = T;
    // Appends the JSON of value.
    virtual void Serialize(JsonWriter& writer, const T& value, const IJsonFormatterResolver& resolver) const = 0;
    // Consumes one JSON value. Throws JsonParseException; nothing is partly returned.
    virtual T Deserialize(JsonReader& reader, const IJsonFormatterResolver& resolver) const = 0;
};

using FormatterFactory = std::unique_ptr<IJsonFormatterBase> (*)();

// What a resolver is asked: the type, its slot in the resolvers' caches and how the built-in resolver would make
// its formatter (null when it has none for the type).
struct FormatterRequest {
    std::type_index Type;
    std::uint32_t Slot;
    FormatterFactory Builtin;
};

namespace Detail {
std::uint32_t NextTypeSlot() noexcept;
// Defined in BuiltinFormatters.h (included wherever formatters are looked up).
template <class T>
FormatterFactory BuiltinFactoryFor() noexcept;

template <class T>
const FormatterRequest& RequestFor() {
    static const FormatterRequest request{std::type_index(typeid(T)), NextTypeSlot(), BuiltinFactoryFor<T>()};
    return request;
}

template <class F>
std::unique_ptr<IJsonFormatterBase> MakeFormatter() {
    return std::make_unique<F>();
}

// Readable name of a type for error messages.
std::string TypeDisplayName(const std::type_info& type);
}  // namespace Detail

class IJsonFormatterResolver {
public:
    IJsonFormatterResolver();
    virtual ~IJsonFormatterResolver();
    IJsonFormatterResolver(const IJsonFormatterResolver&) = delete;
    IJsonFormatterResolver& operator=(const IJsonFormatterResolver&) = delete;

    // The formatter of T, or null when this resolver has none.
    template <class T>
    const IJsonFormatter<T>* GetFormatter() const {
        return static_cast<const IJsonFormatter<T>*>(Find(Detail::RequestFor<T>()));
    }
    // The formatter of T; throws FormatterNotRegisteredException when there is none.
    template <class T>
    const IJsonFormatter<T>& GetFormatterWithVerify() const {
        const IJsonFormatter<T>* formatter = GetFormatter<T>();
        if (!formatter) ThrowNotRegistered(typeid(T));
        return *formatter;
    }

    // Cached lookup: Resolve runs at most once per type.
    const IJsonFormatterBase* Find(const FormatterRequest& request) const;

protected:
    // Uncached: the formatter for the request's type, or null. Called under the resolver's lock. A formatter it
    // answers must stay valid as long as the resolver lives and implement IJsonFormatter<exactly that type>.
    virtual const IJsonFormatterBase* Resolve(const FormatterRequest& request) const = 0;

private:
    [[noreturn]] static void ThrowNotRegistered(const std::type_info& type);

    static constexpr std::uint32_t CacheSize = 1024;
    std::unique_ptr<std::atomic<const IJsonFormatterBase*>[]> _cache;
    mutable std::recursive_mutex _mutex;
    mutable std::unordered_map<std::uint32_t, const IJsonFormatterBase*> _overflow;  // slots past CacheSize
};

// The library's resolver for primitives and standard shapes: int32, int64, double, bool, Sys::NullableString,
// std::string, Sys::DateTime, std::vector<std::uint8_t> (Base64), std::vector<T>, std::optional<T>,
// std::shared_ptr<T>, std::map<int32_t or int64_t, T>. Models are not its business.
class BuiltinResolver final : public IJsonFormatterResolver {
public:
    static const BuiltinResolver& Instance();

protected:
    const IJsonFormatterBase* Resolve(const FormatterRequest& request) const override;

private:
    mutable std::vector<std::unique_ptr<IJsonFormatterBase>> _made;
};

// A fixed table of types and the formatter classes that serve them. The generated resolver derives from it and
// fills its table in its constructor; the table must be complete before the first lookup.
class TableResolver : public IJsonFormatterResolver {
public:
    // Serves TFormatter::ValueType with a TFormatter made on the first request.
    template <class TFormatter>
    TableResolver& Add() {
        _table[std::type_index(typeid(typename TFormatter::ValueType))] = &Detail::MakeFormatter<TFormatter>;
        return *this;
    }
    std::size_t Count() const noexcept { return _table.size(); }

protected:
    const IJsonFormatterBase* Resolve(const FormatterRequest& request) const override;

private:
    std::unordered_map<std::type_index, FormatterFactory> _table;
    mutable std::vector<std::unique_ptr<IJsonFormatterBase>> _made;
};

// A chain: the first resolver that has a formatter for a type serves it. The resolvers must outlive the chain.
class CompositeResolver final : public IJsonFormatterResolver {
public:
    explicit CompositeResolver(std::vector<const IJsonFormatterResolver*> resolvers);

protected:
    const IJsonFormatterBase* Resolve(const FormatterRequest& request) const override;

private:
    std::vector<const IJsonFormatterResolver*> _resolvers;
};

// The default resolver chain that Serialize and Deserialize use unless given one: the built-in resolver until
// SetDefaultResolver installs another. An installed resolver is kept alive for the rest of the process, so a
// reference taken from DefaultResolver() never dangles. A null argument restores the built-in resolver.
const IJsonFormatterResolver& DefaultResolver() noexcept;
void SetDefaultResolver(std::shared_ptr<const IJsonFormatterResolver> resolver);

// Stands in for finding a resolver class by its name at run time: the library that owns a resolver registers
// its instance under the class name (explicitly, at start-up: a static-initialiser registration inside a static
// library is dropped by the linker), and the framework's start-up looks it up.
class ResolverRegistry {
public:
    using InstanceAccessor = const IJsonFormatterResolver& (*)();
    static void Register(std::string typeName, InstanceAccessor instance);
    static void Unregister(std::string_view typeName);
    // The registered instance, or null when no class of that name is registered.
    static const IJsonFormatterResolver* Find(std::string_view typeName);
};

}  // namespace Json
