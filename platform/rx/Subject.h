#pragma once
// Hot streams that code pushes into.
//
// Subjects are handles: copies share one subject (like a reference in the game's object model). A subject is an
// Observable<T> itself, so every operator applies to it; the stream it hands out refers to it weakly, so
// subscriptions never keep a subject alive, and once its last handle is gone they simply receive nothing more.
//
// Emission rule: an emission goes to the subscribers as they stood when it began. A subscriber added during an
// emission is first called by the next one; one disposed during an emission is not called again, not even by the
// emission under way.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/Observable.h"

namespace Rx {

namespace detail {

// Copy-on-write list of observers: an emission holds the list it started with.
template <class T>
class ObserverList {
public:
    std::uint64_t Add(Observer<T> observer) {
        auto next = std::make_shared<List>(_list ? *_list : List{});
        const std::uint64_t id = ++_lastId;
        next->push_back({id, std::move(observer)});
        _list = std::move(next);
        return id;
    }
    void Remove(std::uint64_t id) {
        if (!_list) return;
        for (std::size_t i = 0; i < _list->size(); ++i) {
            if ((*_list)[i].first != id) continue;
            if (_list->size() == 1) {
                _list.reset();
            } else {
                auto next = std::make_shared<List>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = std::move(next);
            }
            return;
        }
    }
    void Emit(const T& value) const {
        const std::shared_ptr<const List> snapshot = _list;
        if (!snapshot) return;
        for (const auto& entry : *snapshot) entry.second.OnNext(value);
    }
    // Emits until superseded() turns true after a call (a newer emission already reached everyone).
    template <class F>
    void EmitUnless(const T& value, F superseded) const {
        const std::shared_ptr<const List> snapshot = _list;
        if (!snapshot) return;
        for (const auto& entry : *snapshot) {
            entry.second.OnNext(value);
            if (superseded()) return;
        }
    }
    // Takes the list out (for a final signal).
    std::shared_ptr<const std::vector<std::pair<std::uint64_t, Observer<T>>>> Take() { return std::move(_list); }
    int Count() const { return _list ? static_cast<int>(_list->size()) : 0; }

private:
    using List = std::vector<std::pair<std::uint64_t, Observer<T>>>;
    std::shared_ptr<const List> _list;
    std::uint64_t _lastId = 0;
};

template <class T>
struct SubjectCore {
    ObserverList<T> observers;
    bool stopped = false;
    std::exception_ptr error;

    void OnError(std::exception_ptr e) {
        if (stopped) return;
        stopped = true;
        e = ErrorOrDefault(std::move(e));
        error = e;
        if (auto list = observers.Take())
            for (const auto& entry : *list) entry.second.OnError(e);
    }
    void OnCompleted() {
        if (stopped) return;
        stopped = true;
        if (auto list = observers.Take())
            for (const auto& entry : *list) entry.second.OnCompleted();
    }
    // Sends the final signal to a late subscriber; true when there was one.
    bool SendFinal(const Observer<T>& observer) const {
        if (!stopped) return false;
        if (error) {
            observer.OnError(error);
        } else {
            observer.OnCompleted();
        }
        return true;
    }
};

template <class T>
struct ReplayCore : SubjectCore<T> {
    explicit ReplayCore(std::size_t size) : bufferSize(size) {}
    std::size_t bufferSize;
    std::deque<T> history;
    std::uint64_t pushed = 0;  // values pushed since creation; history holds the last history.size() of them
};

template <class T, class Key>
struct KeyedReplayCore : SubjectCore<T> {
    using KeySelector = std::function<Key(const T&)>;
    explicit KeyedReplayCore(KeySelector selector) : keyOf(std::move(selector)) {}
    KeySelector keyOf;
    std::map<std::uint64_t, T> latest;    // push number -> value: the latest value of each key, oldest first
    std::map<Key, std::uint64_t> pushOf;  // key -> push number of its latest value
    std::uint64_t pushed = 0;

    // A key pushed before moves its node to the end: pushing the same keys again allocates nothing.
    void Remember(const T& value) {
        auto [entry, added] = pushOf.try_emplace(keyOf(value), 0);
        if (added) {
            entry->second = ++pushed;
            latest.emplace(pushed, value);
            return;
        }
        auto node = latest.extract(entry->second);
        entry->second = ++pushed;
        node.key() = pushed;
        node.mapped() = value;
        latest.insert(latest.end(), std::move(node));
    }
};

template <class Core, class T>
Subscription Register(const std::shared_ptr<Core>& core, const Observer<T>& observer) {
    if (observer.IsStopped()) return Subscription();
    const std::uint64_t id = core->observers.Add(observer);
    std::weak_ptr<Core> weak = core;
    return Subscription::Create([weak, id] {
        if (auto c = weak.lock()) c->observers.Remove(id);
    });
}

// What every subject offers beside its own OnNext: the final signals and the subscriber queries, over its core.
template <class T, class Core>
class SubjectBase : public Observable<T> {
public:
    void OnError(std::exception_ptr error) { _core->OnError(std::move(error)); }
    template <class E>
        requires std::derived_from<E, std::exception>
    void OnError(const E& error) {
        OnError(std::make_exception_ptr(error));
    }
    void OnCompleted() { _core->OnCompleted(); }

    bool HasObservers() const { return _core->observers.Count() > 0; }
    int ObserverCount() const { return _core->observers.Count(); }
    bool IsStopped() const { return _core->stopped; }

protected:
    SubjectBase(std::shared_ptr<Core> core, typename Observable<T>::SubscribeFn subscribe)
        : Observable<T>(std::move(subscribe)), _core(std::move(core)) {}

    std::shared_ptr<Core> _core;
};

}  // namespace detail

// Values pushed now go to the subscribers of now; nothing is replayed. After OnError or OnCompleted, pushes are
// ignored and a new subscriber receives the final signal at once.
template <class T>
class Subject : public detail::SubjectBase<T, detail::SubjectCore<T>> {
public:
    Subject() : Subject(std::make_shared<Core>()) {}

    void OnNext(const T& value) {
        if (!_core->stopped) _core->observers.Emit(value);
    }

private:
    using Core = detail::SubjectCore<T>;
    using Base = detail::SubjectBase<T, Core>;
    using Base::_core;
    explicit Subject(std::shared_ptr<Core> core)
        : Base(core, [weak = std::weak_ptr<Core>(core)](const Observer<T>& observer) {
              auto c = weak.lock();
              if (!c) return Subscription();
              if (c->SendFinal(observer)) return Subscription();
              return detail::Register(c, observer);
          }) {}
};

// A subject that remembers: a new subscriber first receives the remembered values in order (synchronously, while
// it subscribes; values pushed meanwhile included), then the live ones, and the final signal if there was one.
// By default it remembers everything; with a buffer size, the last bufferSize values.
template <class T>
class ReplaySubject : public detail::SubjectBase<T, detail::ReplayCore<T>> {
public:
    static constexpr std::size_t Unbounded = std::numeric_limits<std::size_t>::max();

    explicit ReplaySubject(std::size_t bufferSize = Unbounded) : ReplaySubject(std::make_shared<Core>(bufferSize)) {}

    void OnNext(const T& value) {
        if (_core->stopped) return;
        if (_core->bufferSize == 0) {
            ++_core->pushed;
        } else {
            if (_core->history.size() >= _core->bufferSize) _core->history.pop_front();
            _core->history.push_back(value);
            ++_core->pushed;
        }
        _core->observers.Emit(value);
    }
    // Values a new subscriber would receive first.
    std::size_t BufferedCount() const { return _core->history.size(); }

private:
    using Core = detail::ReplayCore<T>;
    using Base = detail::SubjectBase<T, Core>;
    using Base::_core;

    static Subscription SubscribeTo(const std::shared_ptr<Core>& c, const Observer<T>& observer) {
        // Values pushed during the replay (by the subscriber itself) are caught up here before it goes live.
        std::uint64_t next = c->pushed - c->history.size();
        while (!observer.IsStopped()) {
            const std::uint64_t first = c->pushed - c->history.size();
            if (next < first) next = first;
            if (next >= c->pushed) break;
            const T value = c->history[static_cast<std::size_t>(next - first)];
            ++next;
            observer.OnNext(value);
        }
        if (c->SendFinal(observer)) return Subscription();
        return detail::Register(c, observer);
    }

    explicit ReplaySubject(std::shared_ptr<Core> core)
        : Base(core, [weak = std::weak_ptr<Core>(core)](const Observer<T>& observer) {
              auto c = weak.lock();
              if (!c) return Subscription();
              return SubscribeTo(c, observer);
          }) {}
};

// A replaying subject that remembers only the latest value of each key (a button's id, a slot's number), for
// streams that publish the state of many things again and again. A new subscriber first receives, in the order
// they were pushed, the last value pushed for every key (synchronously, while it subscribes; values pushed
// meanwhile included), then the live ones, and the final signal if there was one. `keyOf` names a value's key.
template <class T, class Key>
class KeyedReplaySubject : public detail::SubjectBase<T, detail::KeyedReplayCore<T, Key>> {
public:
    using KeySelector = typename detail::KeyedReplayCore<T, Key>::KeySelector;

    explicit KeyedReplaySubject(KeySelector keyOf) : KeyedReplaySubject(std::make_shared<Core>(std::move(keyOf))) {}

    void OnNext(const T& value) {
        if (_core->stopped) return;
        _core->Remember(value);
        _core->observers.Emit(value);
    }
    // Values a new subscriber would receive first: one per key.
    std::size_t BufferedCount() const { return _core->latest.size(); }

private:
    using Core = detail::KeyedReplayCore<T, Key>;
    using Base = detail::SubjectBase<T, Core>;
    using Base::_core;

    static Subscription SubscribeTo(const std::shared_ptr<Core>& c, const Observer<T>& observer) {
        // Values pushed during the replay (by the subscriber itself) are caught up here before it goes live.
        std::uint64_t last = 0;
        while (!observer.IsStopped()) {
            const auto next = c->latest.upper_bound(last);
            if (next == c->latest.end()) break;
            last = next->first;
            const T value = next->second;
            observer.OnNext(value);
        }
        if (c->SendFinal(observer)) return Subscription();
        return detail::Register(c, observer);
    }

    explicit KeyedReplaySubject(std::shared_ptr<Core> core)
        : Base(core, [weak = std::weak_ptr<Core>(core)](const Observer<T>& observer) {
              auto c = weak.lock();
              if (!c) return Subscription();
              return SubscribeTo(c, observer);
          }) {}
};

}  // namespace Rx
