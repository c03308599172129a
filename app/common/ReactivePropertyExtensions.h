#pragma once
// Two-way binding of two reactive properties of one type: a change of a is written to b and a change of b to a;
// b first takes a's current value. The properties notify only on a change, which stops the echo. The forms with
// a lifetime end both subscriptions when the component or object is destroyed; the plain form never ends them.

#include "platform/engine/Object.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subscription.h"

class ReactivePropertyExtensions {
public:
    template <class T>
    static void SyncBoth(Rx::ReactiveProperty<T> a, Rx::ReactiveProperty<T> b) {
        Bind(a, b, nullptr);
    }
    template <class T>
    static void SyncBoth(Rx::ReactiveProperty<T> a, Rx::ReactiveProperty<T> b, Engine::Object& lifetime) {
        Bind(a, b, &lifetime);
    }

private:
    template <class T>
    static void Bind(Rx::ReactiveProperty<T>& a, Rx::ReactiveProperty<T>& b, Engine::Object* lifetime) {
        auto toB = a.Subscribe([b](const T& v) mutable { b.SetValue(v); });
        auto toA = b.Subscribe([a](const T& v) mutable { a.SetValue(v); });
        if (lifetime) {
            toB.AddTo(lifetime);
            toA.AddTo(lifetime);
        }
    }
};
