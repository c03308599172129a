/*
 * Finds the formatter for a type and remembers the answer, even when there is none. A typed lookup
 * in the header becomes a FormatterRequest; Find looks in the resolver's cache and calls the
 * virtual Resolve only on a miss, under the resolver's lock. Resolvers that make formatters own
 * them, while a chain hands out pointers that belong to its members. Process-wide state includes
 * the type slot counter, the default resolver and the name registry; the last two are changed
 * under a mutex.
 */
#include "platform/json/Formatter.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "platform/json/JsonException.h"

namespace Json {

namespace {

// Marks "resolved, no formatter" in the caches.
class NoneMarkerFormatter final : public IJsonFormatterBase {};
const IJsonFormatterBase* NoneMarker() {
    static const NoneMarkerFormatter marker;
    return &marker;
}

}  // namespace

namespace Detail {

// Relaxed order is enough: callers need distinct numbers, and no other data is published through
// the counter.
std::uint32_t NextTypeSlot() noexcept {
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::string TypeDisplayName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc buffer, hence std::free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace Detail

IJsonFormatterResolver::IJsonFormatterResolver() : _cache(new std::atomic<const IJsonFormatterBase*>[CacheSize]) {
    // Null means "not asked yet", so the entries are cleared before the first lookup.
    for (std::uint32_t i = 0; i < CacheSize; ++i) _cache[i].store(nullptr, std::memory_order_relaxed);
}

IJsonFormatterResolver::~IJsonFormatterResolver() = default;

// A hit in the array needs no lock: the acquire load pairs with the release store below, so a
// thread that sees the pointer also sees the finished formatter. Slots from 1024 up live in the
// map and take the lock each time.
const IJsonFormatterBase* IJsonFormatterResolver::Find(const FormatterRequest& request) const {
    const IJsonFormatterBase* marker = NoneMarker();
    if (request.Slot < CacheSize) {
        const IJsonFormatterBase* cached = _cache[request.Slot].load(std::memory_order_acquire);
        if (cached) return cached == marker ? nullptr : cached;
    }
    // Another thread may have resolved the type during the wait, hence the second look. The mutex
    // is recursive, so a Resolve that comes back to this resolver on the same thread does not
    // block itself.
    std::lock_guard lock(_mutex);
    if (request.Slot < CacheSize) {
        const IJsonFormatterBase* cached = _cache[request.Slot].load(std::memory_order_relaxed);
        if (cached) return cached == marker ? nullptr : cached;
    } else if (auto it = _overflow.find(request.Slot); it != _overflow.end()) {
        return it->second == marker ? nullptr : it->second;
    }
    const IJsonFormatterBase* formatter = Resolve(request);
    // A negative answer is stored too, so a formatter added for this type later is not found. If
    // Resolve throws, nothing is stored and the next request tries again.
    const IJsonFormatterBase* stored = formatter ? formatter : marker;
    if (request.Slot < CacheSize) _cache[request.Slot].store(stored, std::memory_order_release);
    else _overflow[request.Slot] = stored;
    return formatter;
}

void IJsonFormatterResolver::ThrowNotRegistered(const std::type_info& type) {
    std::string message("no JSON formatter is registered for ");
    message.append(Detail::TypeDisplayName(type));
    throw FormatterNotRegisteredException(message);
}

const BuiltinResolver& BuiltinResolver::Instance() {
    static const BuiltinResolver instance;
    return instance;
}

const IJsonFormatterBase* BuiltinResolver::Resolve(const FormatterRequest& request) const {
    if (!request.Builtin) return nullptr;
    // Find already holds the lock. When the vector grows it moves the owning pointers, not the
    // formatters, so cached addresses stay valid.
    _made.push_back(request.Builtin());
    return _made.back().get();
}

const IJsonFormatterBase* TableResolver::Resolve(const FormatterRequest& request) const {
    auto it = _table.find(request.Type);
    if (it == _table.end()) return nullptr;
    _made.push_back(it->second());
    return _made.back().get();
}

CompositeResolver::CompositeResolver(std::vector<const IJsonFormatterResolver*> resolvers)
    : _resolvers(std::move(resolvers)) {}

const IJsonFormatterBase* CompositeResolver::Resolve(const FormatterRequest& request) const {
    // Order is priority. Find, unlike Resolve, uses the member's own lock and cache.
    for (const IJsonFormatterResolver* resolver : _resolvers) {
        if (!resolver) continue;
        if (const IJsonFormatterBase* formatter = resolver->Find(request)) return formatter;
    }
    return nullptr;
}

namespace {

std::atomic<const IJsonFormatterResolver*> g_default{nullptr};

std::mutex& DefaultMutex() {
    static std::mutex mutex;
    return mutex;
}

// Every resolver ever installed, kept alive so that references handed out earlier stay valid.
std::vector<std::shared_ptr<const IJsonFormatterResolver>>& Installed() {
    static std::vector<std::shared_ptr<const IJsonFormatterResolver>> installed;
    return installed;
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, ResolverRegistry::InstanceAccessor, std::less<>> entries;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

const IJsonFormatterResolver& DefaultResolver() noexcept {
    const IJsonFormatterResolver* resolver = g_default.load(std::memory_order_acquire);
    return resolver ? *resolver : BuiltinResolver::Instance();
}

void SetDefaultResolver(std::shared_ptr<const IJsonFormatterResolver> resolver) {
    std::lock_guard lock(DefaultMutex());
    // Taken before the move empties resolver. The owner is stored before the pointer is published;
    // should push_back throw, the old default stays.
    const IJsonFormatterResolver* raw = resolver.get();
    if (resolver) Installed().push_back(std::move(resolver));
    g_default.store(raw, std::memory_order_release);
}

void ResolverRegistry::Register(std::string typeName, InstanceAccessor instance) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // A second registration under the same name replaces the first.
    registry.entries[std::move(typeName)] = instance;
}

void ResolverRegistry::Unregister(std::string_view typeName) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (auto it = registry.entries.find(typeName); it != registry.entries.end()) registry.entries.erase(it);
}

const IJsonFormatterResolver* ResolverRegistry::Find(std::string_view typeName) {
    Registry& registry = TheRegistry();
    InstanceAccessor accessor = nullptr;
    {
        std::lock_guard lock(registry.mutex);
        auto it = registry.entries.find(typeName);
        if (it == registry.entries.end()) return nullptr;
        // The accessor is copied under the lock but runs after it is released, so it may use the
        // registry itself without deadlock.
        accessor = it->second;
    }
    return accessor ? &accessor() : nullptr;
}

}  // namespace Json
