#pragma once
// Observable values.
//
// ReactiveProperty<T>: a value with a stream of its changes. A new subscriber receives the current value at once
// (synchronously, inside Subscribe), then every change. Setting a value equal to the current one (operator==,
// two NaNs count as equal) notifies nobody; SetValueAndForceNotify always notifies.
// NotifyProperty<T>: the same without the current value on subscribe: subscribers hear changes only.
// ReadOnlyReactiveProperty<T> (also spelled IReadOnlyReactiveProperty<T>): the read-only view a model hands out.
//
// All three are handles: copies share one value, and a ReactiveProperty converts to its read-only view. As with
// subjects, the stream refers to the property weakly: subscriptions do not keep it alive. Emission follows the
// subject rule (Subject.h). A subscriber that sets the property while being notified starts a nested notification
// of the newer value to every subscriber; the outer notification then stops, so no subscriber hears the superseded
// value after the newer one, and the last value each subscriber heard is the property's value.

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/rx/Subject.h"

namespace Rx {

namespace detail {
template <class T>
struct PropertyCore {
    PropertyCore(T initial, bool replay) : value(std::move(initial)), replayOnSubscribe(replay) {}
    T value;
    bool replayOnSubscribe;
    std::uint64_t version = 0;  // counts sets that notified
    ObserverList<T> observers;
};
}  // namespace detail

template <class T>
class ReadOnlyReactiveProperty : public Observable<T> {
public:
    // A view of a property of its own holding T{} (a member to be assigned later).
    ReadOnlyReactiveProperty() : ReadOnlyReactiveProperty(std::make_shared<Core>(T{}, true)) {}
    T Value() const { return _core->value; }
    bool HasObservers() const { return _core->observers.Count() > 0; }
    int ObserverCount() const { return _core->observers.Count(); }

protected:
    using Core = detail::PropertyCore<T>;
    explicit ReadOnlyReactiveProperty(std::shared_ptr<Core> core)
        : Observable<T>([weak = std::weak_ptr<Core>(core)](const Observer<T>& observer) {
              auto c = weak.lock();
              if (!c) return Subscription();
              if (c->replayOnSubscribe) {
                  const T current = c->value;  // the subscriber may change it
                  observer.OnNext(current);
              }
              return detail::Register(c, observer);
          }),
          _core(std::move(core)) {}

    std::shared_ptr<Core> _core;
};

template <class T>
using IReadOnlyReactiveProperty = ReadOnlyReactiveProperty<T>;

template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial)
        : ReadOnlyReactiveProperty<T>(std::make_shared<typename ReadOnlyReactiveProperty<T>::Core>(std::move(initial), true)) {}

    void SetValue(T value) {
        if (detail::Equal(this->_core->value, value)) return;
        SetValueAndForceNotify(std::move(value));
    }
    void SetValueAndForceNotify(T value) {
        const auto core = this->_core;  // a subscriber may drop this handle
        core->value = value;
        const std::uint64_t version = ++core->version;
        // The local copy is emitted: a nested set changes the stored value, not what this notification carries.
        core->observers.EmitUnless(value, [&core, version] { return core->version != version; });
    }

    ReadOnlyReactiveProperty<T> ToReadOnly() const { return *this; }

protected:
    explicit ReactiveProperty(std::shared_ptr<typename ReadOnlyReactiveProperty<T>::Core> core)
        : ReadOnlyReactiveProperty<T>(std::move(core)) {}
};

template <class T>
class NotifyProperty : public ReactiveProperty<T> {
public:
    NotifyProperty() : NotifyProperty(T{}) {}
    explicit NotifyProperty(T initial)
        : ReactiveProperty<T>(std::make_shared<typename ReadOnlyReactiveProperty<T>::Core>(std::move(initial), false)) {}
};

}  // namespace Rx
