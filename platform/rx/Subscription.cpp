/*
 * Ends subscriptions through a shared Lifetime, which keeps teardowns until its disposed flag
 * flips and then runs them once. Subscription only points at that Lifetime, so binding it to an
 * engine object or a composite means registering the same shared end in another place.
 * CompositeDisposable holds such ends and disposes them as a group. Lifetime takes a lock around
 * its state, while the composite has none of its own. Teardowns run after the state has been
 * updated, because they may call back into the object being disposed.
 */
#include "platform/rx/Subscription.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Object.h"

namespace Rx {

namespace detail {

void Lifetime::Add(std::function<void()> teardown) {
    if (!teardown) return;
    {
        // The flag is checked under the same lock that Dispose holds to set it and take the list,
        // so a teardown is either in that list or run below, never lost.
        std::lock_guard lock(_mutex);
        if (!_disposed.load(std::memory_order_relaxed)) {
            _teardowns.push_back(std::move(teardown));
            return;
        }
    }
    // Runs outside the lock: the mutex is not recursive, so a teardown that touched this Lifetime
    // again would deadlock.
    teardown();
}

void Lifetime::Dispose() {
    std::vector<std::function<void()>> teardowns;
    {
        std::lock_guard lock(_mutex);
        if (_disposed.load(std::memory_order_relaxed)) return;
        // Pairs with the acquire load in IsDisposed, which reads the flag without the lock. A
        // second Dispose returns above, possibly while the first is still running teardowns.
        _disposed.store(true, std::memory_order_release);
        teardowns.swap(_teardowns);
    }
    std::exception_ptr first;
    for (auto& teardown : teardowns) {
        try {
            teardown();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace detail

Subscription Subscription::Create(std::function<void()> onDispose) {
    auto life = std::make_shared<detail::Lifetime>();
    life->Add(std::move(onDispose));
    return Subscription(std::move(life));
}

void Subscription::Dispose() {
    if (_life) _life->Dispose();
}

void Subscription::BindTo(Engine::Object* owner) {
    if (!_life || _life->IsDisposed()) return;
    // A destroyed owner will not raise Destroyed again, so the subscription has to end here.
    if (!owner || !owner->IsAlive()) {
        _life->Dispose();
        return;
    }
    // The owner's handler keeps the end alive (a subscription made with Create may have no other holder); an early
    // dispose removes the handler while the owner lives.
    detail::LifetimePtr life = _life;
    const Sys::EventToken token = owner->Destroyed().Add([life] { life->Dispose(); });
    Engine::Ref<Engine::Object> ref(owner);
    // If another thread disposed the lifetime after the check above, Add runs this teardown at
    // once and the handler just registered is removed again.
    _life->Add([ref, token] {
        if (Engine::Object* o = ref.Get()) o->Destroyed().Remove(token);
    });
}

Subscription& Subscription::AddTo(Engine::Object& owner) & {
    BindTo(&owner);
    return *this;
}
// Returns by value, so a chain that starts from a temporary handle does not end in a dangling
// reference. The move is explicit because *this is an lvalue and handles cannot be copied.
Subscription Subscription::AddTo(Engine::Object& owner) && {
    BindTo(&owner);
    return std::move(*this);
}
Subscription& Subscription::AddTo(Engine::Object* owner) & {
    BindTo(owner);
    return *this;
}
Subscription Subscription::AddTo(Engine::Object* owner) && {
    BindTo(owner);
    return std::move(*this);
}
Subscription& Subscription::AddTo(CompositeDisposable& composite) & {
    composite.Add(_life);
    return *this;
}
Subscription Subscription::AddTo(CompositeDisposable& composite) && {
    composite.Add(_life);
    return std::move(*this);
}

// The source is left empty and not disposed, so it can be used again even if it had been disposed
// before.
CompositeDisposable::CompositeDisposable(CompositeDisposable&& other) noexcept
    : _items(std::move(other._items)), _pruneAt(other._pruneAt), _disposed(other._disposed) {
    other._items.clear();
    other._disposed = false;
}

CompositeDisposable& CompositeDisposable::operator=(CompositeDisposable&& other) {
    if (this != &other) {
        // Runs before anything is taken: if a teardown throws, the other composite still has its
        // items.
        Clear();
        _items = std::move(other._items);
        _pruneAt = other._pruneAt;
        _disposed = other._disposed;
        other._items.clear();
        other._disposed = false;
    }
    return *this;
}

CompositeDisposable::~CompositeDisposable() {
    try {
        Dispose();
    } catch (...) {
        // A teardown that throws from a destructor cannot be reported to anyone; the rest still ran.
    }
}

void CompositeDisposable::Add(Subscription subscription) { Add(subscription.Life()); }

void CompositeDisposable::Add(const detail::LifetimePtr& life) {
    if (!life) return;
    if (_disposed) {
        life->Dispose();
        return;
    }
    // Doubling the threshold keeps the scans rare. With 16 items all alive it becomes 32; with 5
    // left alive it stays at the minimum of 16.
    if (_items.size() >= _pruneAt) {
        // Subscriptions that ended on their own are dropped so a long-lived composite does not grow without bound.
        _items.erase(std::remove_if(_items.begin(), _items.end(), [](const auto& l) { return l->IsDisposed(); }),
                     _items.end());
        _pruneAt = std::max<std::size_t>(16, _items.size() * 2);
    }
    _items.push_back(life);
}

void CompositeDisposable::Clear() {
    // Swapped out first: a teardown may add to this composite again.
    std::vector<detail::LifetimePtr> items;
    items.swap(_items);
    _pruneAt = 16;
    std::exception_ptr first;
    for (auto& life : items) {
        try {
            life->Dispose();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void CompositeDisposable::Dispose() {
    // Set before Clear, so that a subscription added by a running teardown is ended at once
    // instead of being stored.
    _disposed = true;
    Clear();
}

}  // namespace Rx
