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
// subject rule (Subject.h); a subscriber that sets the property while being notified gets the newer value in a
// nested notification, and every later subscriber of the outer notification still receives the value it carried.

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
    ObserverList<T> observers;
};
}  // namespace detail

template <class T>
class ReadOnlyReactiveProperty : public Observable<T> {
public:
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
        this->_core->value = value;
        this->_core->observers.Emit(value);  // the local copy: a nested set must not change what this one carries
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
