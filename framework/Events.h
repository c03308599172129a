#pragma once
// The event bus: one process-wide list of handler objects through which presenters, views and models find and
// call each other. Presenters join when created, views when first started; both leave when destroyed.
//
// A handler is live while it is an engine component whose object has not been destroyed. Type tests are "is a":
// a handler answers for its bases and interfaces. Main thread only; re-entrant use from a functor is allowed:
// Execute walks by index over the list as it changes, so a handler added during the walk is visited by it, and a
// handler removed during the walk shifts the later ones down, so the one after it is skipped in that walk.

#include <cstddef>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/TypeName.h"
#include "platform/engine/Component.h"

namespace Orvane {

namespace detail {

// Removes every entry matching the predicate in one pass, moving survivors from the back into the gaps instead
// of shifting: [K0, R1, R2, K3, R4] becomes [K0, K3], [R0, K1, R2, K3] becomes [K3, K1]. Returns the count removed.
template <class T, class Pred>
int RemoveAndSwap(std::vector<T>& list, Pred predicate) {
    std::ptrdiff_t last = static_cast<std::ptrdiff_t>(list.size()) - 1;
    while (last >= 0 && predicate(list[static_cast<size_t>(last)])) --last;
    if (last < 0) {
        const int removed = static_cast<int>(list.size());
        list.clear();
        return removed;
    }
    for (std::ptrdiff_t i = 0; i < last; ++i) {
        if (!predicate(list[static_cast<size_t>(i)])) continue;
        list[static_cast<size_t>(i)] = list[static_cast<size_t>(last)];
        --last;
        while (last > i && predicate(list[static_cast<size_t>(last)])) --last;
    }
    const int removed = static_cast<int>(list.size()) - static_cast<int>(last + 1);
    list.resize(static_cast<size_t>(last + 1));
    return removed;
}

}  // namespace detail

class Events {
public:
    template <class T>
    static void AddHandler(T* handler) {
        Add(Entry::Of(handler));
    }
    // Removes the first entry of this handler; true when there was one.
    template <class T>
    static bool RemoveHandler(T* handler) {
        return Remove(Identity(handler));
    }

    // Calls fn on every live handler that is a THandler. A dead entry is logged as an error and, after the walk,
    // every dead entry is purged once. An exception from fn ends the walk and reaches the caller (no purge then).
    template <class THandler>
    static void Execute(const std::function<void(THandler&)>& functor) {
        bool deadSeen = false;
        auto& handlers = List();
        for (size_t i = 0; i < handlers.size(); ++i) {
            Engine::Component* component = handlers[i].component.Get();
            if (!component) {
                LogDead(handlers[i]);
                deadSeen = true;
                continue;
            }
            if (auto* handler = dynamic_cast<THandler*>(component)) functor(*handler);
        }
        if (deadSeen) RemoveDisableHandlers();
    }
    template <class THandler, class TValue>
    static void Execute(const TValue& value, const std::function<void(THandler&, const TValue&)>& functor) {
        Execute<THandler>([&](THandler& handler) { functor(handler, value); });
    }

    // The first live handler that is a T, cached per type; null when there is none. Dead entries are left alone.
    template <class T>
    static Engine::Ref<T> GetReference() {
        static_assert(std::is_base_of_v<Engine::Object, T>, "GetReference answers engine objects");
        Engine::Ref<Engine::Component>& cache = ReferenceCache<T>::_cache;
        if (T* cached = dynamic_cast<T*>(cache.Get())) return Engine::Ref<T>(cached);
        Engine::Ref<T> found;
        for (const Entry& entry : List()) {
            if (T* t = dynamic_cast<T*>(entry.component.Get())) {
                found = Engine::Ref<T>(t);
                break;
            }
        }
        cache = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(found.Get()));
        return found;
    }

    // Purges every entry that is not a live component; returns how many.
    static int RemoveDisableHandlers();

    // Entries on the bus, dead ones included (diagnostics and tests).
    static int Count();

private:
    struct Entry {
        Engine::Ref<Engine::Component> component;  // null for a handler that is no component: never live
        const void* identity = nullptr;
        bool isComponent = false;
        std::string typeName;

        template <class T>
        static Entry Of(T* handler) {
            Entry e;
            e.identity = Identity(handler);
            if (handler) {
                e.component = Engine::Ref<Engine::Component>(ToComponent(handler));
                e.isComponent = e.component.IsAlive();
                e.typeName = DemangledName(typeid(*handler));
            }
            return e;
        }
    };

    template <class T>
    struct ReferenceCache {
        static inline Engine::Ref<Engine::Component> _cache;
    };

    template <class T>
    static const void* Identity(T* handler) {
        if constexpr (std::is_polymorphic_v<T>) {
            return handler ? dynamic_cast<const void*>(handler) : nullptr;
        } else {
            return handler;
        }
    }
    template <class T>
    static Engine::Component* ToComponent(T* handler) {
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<Engine::Component*>(handler);
        } else {
            return nullptr;
        }
    }

    static std::vector<Entry>& List();
    static void Add(Entry entry);
    static bool Remove(const void* identity);
    static void LogDead(const Entry& entry);
};

// The bus seen through one handler type.
template <class THandler>
class EventsOf {
public:
    static void Execute(const std::function<void(THandler&)>& functor) { Events::Execute<THandler>(functor); }
    template <class TValue>
    static void Execute(const TValue& value, const std::function<void(THandler&, const TValue&)>& functor) {
        Events::Execute<THandler, TValue>(value, functor);
    }
    static Engine::Ref<THandler> GetReference() { return Events::GetReference<THandler>(); }
};

}  // namespace Orvane
