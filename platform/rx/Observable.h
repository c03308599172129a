#pragma once
// Streams: synchronous, single-threaded, on the main loop.
//
// An Observable<T> is a cheap value (one shared pointer) wrapping a subscribe function; every Subscribe runs that
// function again, so each subscriber gets its own chain of operator state. Values are delivered synchronously
// inside the call that emitted them.
//
// Rules that every stream here keeps:
// - A subscription delivers nothing after it is disposed or after its OnError/OnCompleted, not even a value
//   whose emission had already begun (a subscriber disposed during an emission is not reached by it).
// - OnError and OnCompleted end the subscription: its teardowns run right after the callback.
// - An exception thrown by a subscriber's callback propagates to whoever emitted the value (the subject's
//   OnNext caller, for instance); the subscription stays. A subscriber without an error callback rethrows the
//   stream's error to the emitter the same way. Timed streams log such an exception and end that subscription.
// - A predicate or selector that throws sends the error down the stream instead.
// See Subscription.h for how long a subscription lives.

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/rx/Subscription.h"

namespace Rx {

// The value of a stream that only signals.
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
};

template <class T>
class Observable;

namespace detail {

template <class T>
struct ObserverState {
    std::function<void(const T&)> onNext;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onCompleted;
    LifetimePtr life;
    bool stopped = false;
};

// Equality for "changed?" tests; two NaNs count as equal so a NaN property does not notify on every set.
template <class T>
bool Equal(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (a != a && b != b) return true;
    }
    return a == b;
}

// An error signal always carries an exception: a null one becomes an InvalidOperationException.
inline std::exception_ptr ErrorOrDefault(std::exception_ptr error) {
    if (error) return error;
    return std::make_exception_ptr(Sys::InvalidOperationException("A stream failed without an exception."));
}

}  // namespace detail

// The receiving end of one subscription, as handed to a subscribe function (Observable<T>::Create). Copies share
// the subscription. Calls after the end are ignored.
template <class T>
class Observer {
public:
    Observer() = default;

    // True once the subscription ended (disposed, completed or failed); emitting then is pointless.
    bool IsStopped() const { return !_s || _s->stopped || _s->life->IsDisposed(); }

    void OnNext(const T& value) const {
        if (!IsStopped() && _s->onNext) _s->onNext(value);
    }
    void OnError(std::exception_ptr error) const {
        if (IsStopped()) return;
        error = detail::ErrorOrDefault(std::move(error));
        auto s = _s;  // the callback may drop the last other holder
        s->stopped = true;
        try {
            if (s->onError) {
                s->onError(error);
            } else {
                std::rethrow_exception(error);
            }
        } catch (...) {
            s->life->Dispose();
            throw;
        }
        s->life->Dispose();
    }
    void OnCompleted() const {
        if (IsStopped()) return;
        auto s = _s;
        s->stopped = true;
        try {
            if (s->onCompleted) s->onCompleted();
        } catch (...) {
            s->life->Dispose();
            throw;
        }
        s->life->Dispose();
    }
    // Ends the subscription without a signal.
    void Dispose() const {
        if (_s) _s->life->Dispose();
    }

private:
    template <class>
    friend class Observable;
    explicit Observer(std::shared_ptr<detail::ObserverState<T>> s) : _s(std::move(s)) {}
    std::shared_ptr<detail::ObserverState<T>> _s;
};

namespace detail {
// Disposes the child when the parent ends.
inline void Chain(const LifetimePtr& parent, const Subscription& child) {
    if (const LifetimePtr& life = child.Life()) parent->Add([life] { life->Dispose(); });
}
}  // namespace detail

template <class T>
class Observable {
public:
    using ValueType = T;
    using SubscribeFn = std::function<Subscription(const Observer<T>&)>;

    // A stream that never emits.
    Observable() = default;
    // fn is called once per Subscribe with that subscription's observer; what it returns is disposed when the
    // subscription ends.
    explicit Observable(SubscribeFn fn) : _subscribe(std::make_shared<const SubscribeFn>(std::move(fn))) {}
    static Observable Create(SubscribeFn fn) { return Observable(std::move(fn)); }

    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
                           std::function<void()> onCompleted = {}) const {
        return SubscribeUnder(nullptr, std::move(onNext), std::move(onError), std::move(onCompleted));
    }
    // For streams whose value does not matter: `clicks.Subscribe([this] { Close(); })`.
    template <class F>
        requires(std::invocable<F&> && !std::invocable<F&, const T&>)
    Subscription Subscribe(F onNext) const {
        return Subscribe([onNext = std::move(onNext)](const T&) mutable { onNext(); });
    }
    Subscription Subscribe(std::shared_ptr<IObserver<T>> observer) const {
        if (!observer) throw Sys::ArgumentNullException("Subscribe needs an observer.");
        return Subscribe([observer](const T& v) { observer->OnNext(v); },
                         [observer](std::exception_ptr e) { observer->OnError(e); },
                         [observer] { observer->OnCompleted(); });
    }

    // The stream alone, without the subject or property it may come from.
    Observable<T> AsObservable() const { return Observable<T>(_subscribe); }

    template <class F>
    Observable<T> Where(F predicate) const {
        return Forward<T>([predicate = std::move(predicate)](const Observer<T>& down, const T& v) mutable {
            bool pass = false;
            try {
                pass = static_cast<bool>(predicate(v));
            } catch (...) {
                down.OnError(std::current_exception());
                return;
            }
            if (pass) down.OnNext(v);
        });
    }

    template <class F, class U = std::decay_t<std::invoke_result_t<F&, const T&>>>
    Observable<U> Select(F selector) const {
        return Forward<U>([selector = std::move(selector)](const Observer<U>& down, const T& v) mutable {
            std::optional<U> out;
            try {
                out.emplace(selector(v));
            } catch (...) {
                down.OnError(std::current_exception());
                return;
            }
            down.OnNext(*out);
        });
    }

    Observable<T> Skip(int count) const {
        CheckCount(count, "Skip");
        return Forward<T>([remaining = count](const Observer<T>& down, const T& v) mutable {
            if (remaining > 0) {
                --remaining;
                return;
            }
            down.OnNext(v);
        });
    }

    // The first count values, then completion. Take(0) completes at once without subscribing.
    Observable<T> Take(int count) const {
        CheckCount(count, "Take");
        if (count == 0) {
            return Observable<T>([](const Observer<T>& down) {
                down.OnCompleted();
                return Subscription();
            });
        }
        return Forward<T>([remaining = count](const Observer<T>& down, const T& v) mutable {
            if (remaining <= 0) return;
            --remaining;  // before the call: a value emitted from inside it must not pass too
            down.OnNext(v);
            if (remaining == 0) down.OnCompleted();
        });
    }
    // The first value, then completion (completes without a value when the source does).
    Observable<T> First() const { return Take(1); }

    Observable<T> DistinctUntilChanged() const {
        return Forward<T>([last = std::optional<T>()](const Observer<T>& down, const T& v) mutable {
            if (last && detail::Equal(*last, v)) return;
            last = v;
            down.OnNext(v);
        });
    }

    // Emits value at once on subscription, then the source.
    Observable<T> StartWith(T value) const {
        const Observable<T> source = *this;
        return Observable<T>([source, value](const Observer<T>& down) {
            down.OnNext(value);
            if (!down.IsStopped()) source.PipeTo(down);
            return Subscription();
        });
    }

    template <class... R>
        requires(std::convertible_to<const R&, Observable<T>> && ...)
    Observable<T> Merge(const R&... others) const {
        return Observable<T>::MergeAll({*this, Observable<T>(others)...});
    }
    // Values of every source as they come; completes when all completed, fails on the first error.
    static Observable<T> MergeAll(std::vector<Observable<T>> sources) {
        return Observable<T>([sources = std::move(sources)](const Observer<T>& down) {
            if (sources.empty()) {
                down.OnCompleted();
                return Subscription();
            }
            auto remaining = std::make_shared<std::size_t>(sources.size());
            for (const auto& source : sources) {
                if (down.IsStopped()) break;
                source.SubscribeWithin(
                    down, [down](const T& v) { down.OnNext(v); }, [down](std::exception_ptr e) { down.OnError(e); },
                    [down, remaining] {
                        if (--*remaining == 0) down.OnCompleted();
                    });
            }
            return Subscription();
        });
    }

    // The source's values until other emits its first value; then completion. other ending without a value
    // changes nothing.
    template <class U>
    Observable<T> TakeUntil(const Observable<U>& other) const {
        const Observable<T> source = *this;
        const Observable<U> trigger = other;
        return Observable<T>([source, trigger](const Observer<T>& down) {
            trigger.SubscribeWithin(
                down, [down](const U&) { down.OnCompleted(); }, [down](std::exception_ptr e) { down.OnError(e); },
                [] {});
            if (!down.IsStopped()) source.PipeTo(down);
            return Subscription();
        });
    }

    // Drops the source's values until other emits its first value; passes them from then on.
    template <class U>
    Observable<T> SkipUntil(const Observable<U>& other) const {
        const Observable<T> source = *this;
        const Observable<U> trigger = other;
        return Observable<T>([source, trigger](const Observer<T>& down) {
            struct Gate {
                bool open = false;
                detail::LifetimePtr trigger;
            };
            auto gate = std::make_shared<Gate>();
            Subscription triggerSub = trigger.SubscribeWithin(
                down,
                [gate](const U&) {
                    if (gate->open) return;
                    gate->open = true;
                    if (gate->trigger) gate->trigger->Dispose();
                },
                [down](std::exception_ptr e) { down.OnError(e); }, [] {});
            if (gate->open) {
                triggerSub.Dispose();
            } else {
                gate->trigger = triggerSub.Life();
            }
            if (!down.IsStopped()) {
                source.SubscribeWithin(
                    down,
                    [gate, down](const T& v) {
                        if (gate->open) down.OnNext(v);
                    },
                    [down](std::exception_ptr e) { down.OnError(e); }, [down] { down.OnCompleted(); });
            }
            return Subscription();
        });
    }

    // Subscribes to the source again each time it completes; errors end it. A source that completes during its own
    // subscription without any value would loop forever; the repeat completes instead.
    Observable<T> Repeat() const {
        const Observable<T> source = *this;
        return Observable<T>([source](const Observer<T>& down) {
            auto state = std::make_shared<RepeatState>();
            state->source = source;
            state->down = down;
            state->Run();
            std::weak_ptr<RepeatState> weak = state;
            return Subscription::Create([weak] {
                if (auto s = weak.lock()) s->current.Dispose();
            });
        });
    }

    // Passes a value, then drops values for the next `seconds` of engine time.
    Observable<T> ThrottleFirst(double seconds, TimeKind kind = TimeKind::Scaled) const {
        detail::CheckDuration(seconds, "ThrottleFirst");
        return Forward<T>([seconds, kind, last = std::optional<double>()](const Observer<T>& down, const T& v) mutable {
            const double now = detail::Now(kind);
            // A clock behind the last pass (the engine was reset) opens the window again.
            if (last && now >= *last && now - *last + detail::kTimeEpsilon < seconds) return;
            last = now;
            down.OnNext(v);
        });
    }

    // Emits the latest value once `seconds` of engine time passed without a newer one (checked each frame in the
    // AfterUpdate timing). A pending value is emitted before the completion of the source.
    Observable<T> Throttle(double seconds, TimeKind kind = TimeKind::Scaled) const {
        detail::CheckDuration(seconds, "Throttle");
        const Observable<T> source = *this;
        return Observable<T>([source, seconds, kind](const Observer<T>& down) {
            auto state = std::make_shared<ThrottleState>();
            state->down = down;
            std::weak_ptr<ThrottleState> weak = state;
            auto life = std::make_shared<detail::Lifetime>();
            life->Add([weak] {
                if (auto s = weak.lock()) s->Cancel();
            });
            source.SubscribeWithin(
                down,
                [state, seconds, kind](const T& v) {
                    state->latest = v;
                    state->due = detail::Now(kind) + seconds;
                    if (state->ticker != 0 && detail::IsTicking(state->ticker)) return;  // gone after a reset
                    std::weak_ptr<ThrottleState> w = state;
                    state->ticker = detail::AddTicker([w, kind] {
                        auto s = w.lock();
                        if (!s) return false;
                        if (detail::Now(kind) + detail::kTimeEpsilon < s->due) return true;
                        s->ticker = 0;
                        try {
                            s->EmitPending();
                        } catch (...) {
                            s->down.Dispose();  // timed delivery: the scheduler logs it, the subscription ends
                            throw;
                        }
                        return false;
                    });
                },
                [state](std::exception_ptr e) {
                    state->Cancel();
                    state->down.OnError(e);
                },
                [state] {
                    state->Cancel();
                    state->EmitPending();
                    state->down.OnCompleted();
                });
            return Subscription(std::move(life));
        });
    }

    // Delivers every signal on the main thread in the next EarlyUpdate phase (also when it came from the main thread).
    // The source may call from another thread; everything below this operator then runs on the main thread only.
    Observable<T> ObserveOnMainThread() const {
        const Observable<T> source = *this;
        return Observable<T>([source](const Observer<T>& down) {
            source.SubscribeWithin(
                down, [down](const T& v) { Engine::PlayerLoop::Post([down, v] { down.OnNext(v); }); },
                [down](std::exception_ptr e) { Engine::PlayerLoop::Post([down, e] { down.OnError(e); }); },
                [down] { Engine::PlayerLoop::Post([down] { down.OnCompleted(); }); });
            return Subscription();
        });
    }

    // Forwards every signal of this stream to down, as a part of down's subscription (for subscribe functions).
    void PipeTo(const Observer<T>& down) const {
        SubscribeWithin(
            down, [down](const T& v) { down.OnNext(v); }, [down](std::exception_ptr e) { down.OnError(e); },
            [down] { down.OnCompleted(); });
    }

private:
    template <class>
    friend class Observable;
    explicit Observable(std::shared_ptr<const SubscribeFn> fn) : _subscribe(std::move(fn)) {}

    // The subscription is made a part of `parent` before the source runs, so a downstream that ends while the
    // source is still subscribing (Take(1) of a property) stops the source's synchronous emissions at once.
    Subscription SubscribeUnder(const detail::LifetimePtr& parent, std::function<void(const T&)> onNext,
                                std::function<void(std::exception_ptr)> onError, std::function<void()> onCompleted) const {
        auto life = std::make_shared<detail::Lifetime>();
        if (parent) {
            parent->Add([life] { life->Dispose(); });
            if (life->IsDisposed()) return Subscription(std::move(life));
        }
        auto state = std::make_shared<detail::ObserverState<T>>();
        state->onNext = std::move(onNext);
        state->onError = std::move(onError);
        state->onCompleted = std::move(onCompleted);
        state->life = life;
        if (_subscribe) {
            const Observer<T> observer(std::move(state));
            try {
                detail::Chain(life, (*_subscribe)(observer));
            } catch (...) {
                // A subscribe function (or a subscriber it called at once) threw: nothing of it stays subscribed.
                life->Dispose();
                throw;
            }
        }
        return Subscription(std::move(life));
    }
    template <class U>
    Subscription SubscribeWithin(const Observer<U>& down, std::function<void(const T&)> onNext,
                                 std::function<void(std::exception_ptr)> onError, std::function<void()> onCompleted) const {
        return SubscribeUnder(down._s ? down._s->life : nullptr, std::move(onNext), std::move(onError),
                              std::move(onCompleted));
    }

    static void CheckCount(int count, const char* what) {
        if (count < 0) throw Sys::ArgumentOutOfRangeException(std::string(what) + ": the count must not be negative.");
    }

    // An operator that maps each value; errors and completion pass through. `onNext` is copied per subscription,
    // so state it captures by value is per subscriber.
    template <class U, class F>
    Observable<U> Forward(F onNext) const {
        const Observable<T> source = *this;
        return Observable<U>([source, onNext = std::move(onNext)](const Observer<U>& down) {
            source.SubscribeWithin(
                down, [down, onNext](const T& v) mutable { onNext(down, v); },
                [down](std::exception_ptr e) { down.OnError(e); }, [down] { down.OnCompleted(); });
            return Subscription();
        });
    }

    struct RepeatState : std::enable_shared_from_this<RepeatState> {
        Observable<T> source;
        Observer<T> down;
        Subscription current;
        bool subscribing = false;
        bool completedInSubscribe = false;
        bool emitted = false;

        // A completion that arrives while subscribing is looped here instead of recursing.
        void Run() {
            while (!down.IsStopped()) {
                subscribing = true;
                completedInSubscribe = false;
                emitted = false;
                auto self = this->shared_from_this();
                current = source.Subscribe(
                    [self](const T& v) {
                        self->emitted = true;
                        self->down.OnNext(v);
                    },
                    [self](std::exception_ptr e) { self->down.OnError(e); },
                    [self] {
                        if (self->subscribing) {
                            self->completedInSubscribe = true;
                        } else {
                            self->Run();
                        }
                    });
                subscribing = false;
                if (!completedInSubscribe) return;
                if (!emitted) {
                    down.OnCompleted();
                    return;
                }
            }
        }
    };

    struct ThrottleState {
        Observer<T> down;
        std::optional<T> latest;
        double due = 0;
        detail::TickerId ticker = 0;

        void Cancel() {
            if (ticker == 0) return;
            detail::RemoveTicker(ticker);
            ticker = 0;
        }
        void EmitPending() {
            if (!latest) return;
            T value = std::move(*latest);
            latest.reset();
            down.OnNext(value);
        }
    };

    std::shared_ptr<const SubscribeFn> _subscribe;
};

// Values of every source as they come; completes when all completed.
template <class T, class... R>
    requires(std::convertible_to<const R&, Observable<T>> && ...)
Observable<T> Merge(const Observable<T>& first, const R&... rest) {
    return Observable<T>::MergeAll({first, Observable<T>(rest)...});
}
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>::MergeAll(std::move(sources));
}

}  // namespace Rx
