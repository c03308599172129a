#pragma once
// The end of a subscription, and groups of them.
//
// Lifetime rule: a Subscription is a handle, not an owner. Destroying or dropping it does NOT end the
// subscription; a subscription lives until it is disposed (Dispose, AddTo's owner, a CompositeDisposable), until
// its stream ends (completion or error), or until its source is gone (the last handle of a subject or property,
// an engine reset for timers and per-frame streams). So `stream.Subscribe(fn);` with the result dropped keeps
// `fn` subscribed for as long as the source lives, and `stream.Subscribe(fn).AddTo(this);` ends it when the
// component is destroyed (at the end of the frame of its destroy request).
//
// A CompositeDisposable, on the other hand, owns what it holds: it disposes its items when it is disposed,
// cleared or destroyed.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {
class Object;
template <class T>
class Ref;
}  // namespace Engine

namespace Rx {

class CompositeDisposable;

namespace detail {

// The shared end of one subscription: a disposed flag and the teardowns to run once when it flips.
// Dispose and Add may be called from any thread (a stream observed on the main thread may be ended on a worker).
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    bool IsDisposed() const noexcept { return _disposed.load(std::memory_order_acquire); }
    // Runs the teardown at once when already disposed.
    void Add(std::function<void()> teardown);
    // Idempotent. Teardowns run in the order they were added; an exception from one is rethrown after the rest ran.
    void Dispose();

private:
    std::atomic<bool> _disposed{false};
    std::mutex _mutex;
    std::vector<std::function<void()>> _teardowns;
};

using LifetimePtr = std::shared_ptr<Lifetime>;

}  // namespace detail

class Subscription {
public:
    // An empty handle: already disposed.
    Subscription() = default;
    explicit Subscription(detail::LifetimePtr life) : _life(std::move(life)) {}
    // A subscription whose disposal runs onDispose once.
    static Subscription Create(std::function<void()> onDispose);

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&&) noexcept = default;
    // Assigning over a handle does not end the subscription it named (see the lifetime rule above).
    Subscription& operator=(Subscription&&) noexcept = default;
    ~Subscription() = default;

    void Dispose();
    bool IsDisposed() const { return !_life || _life->IsDisposed(); }

    // Ends the subscription when the engine object (a component or a game object) is destroyed; at once when the
    // owner is null or already destroyed.
    Subscription& AddTo(Engine::Object& owner) &;
    Subscription AddTo(Engine::Object& owner) &&;
    Subscription& AddTo(Engine::Object* owner) &;
    Subscription AddTo(Engine::Object* owner) &&;
    template <class T>
    Subscription& AddTo(const Engine::Ref<T>& owner) & {
        return AddTo(static_cast<Engine::Object*>(owner.Get()));
    }
    template <class T>
    Subscription AddTo(const Engine::Ref<T>& owner) && {
        return std::move(*this).AddTo(static_cast<Engine::Object*>(owner.Get()));
    }
    // Hands the subscription's end to the composite (disposed with it). The handle stays usable.
    Subscription& AddTo(CompositeDisposable& composite) &;
    Subscription AddTo(CompositeDisposable& composite) &&;

    // The shared end, for operators that chain subscriptions.
    const detail::LifetimePtr& Life() const { return _life; }

private:
    void BindTo(Engine::Object* owner);
    detail::LifetimePtr _life;
};

// A group of subscriptions that ends together. Move-only; destroying it disposes it.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    CompositeDisposable(CompositeDisposable&& other) noexcept;
    // Disposes what this composite held, then takes the other's items.
    CompositeDisposable& operator=(CompositeDisposable&& other);
    ~CompositeDisposable();

    // After Dispose, an added subscription is disposed at once.
    void Add(Subscription subscription);
    void Add(const detail::LifetimePtr& life);
    // Disposes every item; the composite stays usable.
    void Clear();
    // Disposes every item and every later one.
    void Dispose();
    bool IsDisposed() const { return _disposed; }
    // Items held, ended ones included until the next clean-up.
    int Count() const { return static_cast<int>(_items.size()); }

private:
    std::vector<detail::LifetimePtr> _items;
    std::size_t _pruneAt = 16;
    bool _disposed = false;
};

}  // namespace Rx
