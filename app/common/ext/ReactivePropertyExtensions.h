#pragma once
// Two-way binding of two reactive properties of one type: a change of a is written to b and a change of b to a;
// b first takes a's current value. The properties notify only on a change, which stops the echo. The forms with
// a lifetime end both subscriptions when the component or object is destroyed; the plain form never ends them.
// Each side holds the other weakly, so the binding never keeps the two properties alive.

#include <memory>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subscription.h"

class ReactivePropertyExtensions {
public:
    template <class T>
    static void SyncBoth(const Rx::ReactiveProperty<T>& a, const Rx::ReactiveProperty<T>& b) {
        Bind(a, b, nullptr);
    }
    template <class T>
    static void SyncBoth(const Rx::ReactiveProperty<T>& a, const Rx::ReactiveProperty<T>& b, Engine::Object& lifetime) {
        Bind(a, b, &lifetime);
    }

private:
    // Reaches the shared value behind a property handle, to hold it weakly.
    template <class T>
    struct Access : Rx::ReactiveProperty<T> {
        using CorePtr = std::shared_ptr<typename Rx::ReadOnlyReactiveProperty<T>::Core>;
        explicit Access(CorePtr core) : Rx::ReactiveProperty<T>(std::move(core)) {}
        static std::weak_ptr<typename CorePtr::element_type> Weak(const Rx::ReactiveProperty<T>& p) {
            return p.*(&Access::_core);
        }
        static void Set(const std::weak_ptr<typename CorePtr::element_type>& weak, const T& value) {
            if (CorePtr core = weak.lock()) {
                Rx::ReactiveProperty<T> property = Access(std::move(core));
                property.SetValue(value);
            }
        }
    };

    template <class T>
    static void Bind(const Rx::ReactiveProperty<T>& a, const Rx::ReactiveProperty<T>& b, Engine::Object* lifetime) {
        auto weakA = Access<T>::Weak(a);
        auto weakB = Access<T>::Weak(b);
        auto toB = a.Subscribe([weakB](const T& v) { Access<T>::Set(weakB, v); });
        auto toA = b.Subscribe([weakA](const T& v) { Access<T>::Set(weakA, v); });
        if (lifetime) {
            toB.AddTo(lifetime);
            toA.AddTo(lifetime);
        }
    }
};
