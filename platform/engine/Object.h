#pragma once
// The base of every engine object (game objects, components) and the handle that game code keeps to them.
//
// Ownership: the world owns every game object, a game object owns its components. Everything else holds a
// Ref<T>. Destroy is a request: the object leaves at the end of the frame, its destruction hook runs, and from
// then on every Ref to it compares equal to null. Dereferencing a dead Ref throws NullReferenceException.

#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Event.h"
#include "platform/core/Exception.h"
#include "platform/engine/Changes.h"

namespace Engine {

class Object;

// Shared between an object and every handle to it; outlives the object.
struct ObjectLife {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) {
        _name = std::move(name);
        detail::StructureChanged();
    }
    int GetInstanceID() const { return _instanceId; }
    bool IsAlive() const { return _life->alive; }
    const std::shared_ptr<ObjectLife>& Life() const { return _life; }

    // Raised once when the object is destroyed, after its destruction hook; handles are null from then on.
    Sys::Event<>& Destroyed() { return _destroyed; }

    // The destruction request for a game object or a component; completed at the end of the frame.
    static void Destroy(Object* object);
    // Mark a root object to survive scene changes.
    static void DontDestroyOnLoad(Object* object);

protected:
    friend class World;
    void MarkDead();
    std::string _name;

private:
    std::shared_ptr<ObjectLife> _life;
    int _instanceId;
    Sys::Event<> _destroyed;
};

// A handle to an engine object that turns null once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _life(object ? object->Life() : nullptr), _ptr(object) {}
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _life(other.RawLife()), _ptr(other.RawPointer()) {}

    bool IsAlive() const { return _ptr && _life && _life->alive; }
    explicit operator bool() const { return IsAlive(); }
    T* Get() const { return IsAlive() ? _ptr : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // A handle of another type to the same object, or null when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }
    template <class U>
    bool Is() const {
        return dynamic_cast<U*>(Get()) != nullptr;
    }

    void Reset() { *this = Ref(); }

    // Two handles are equal when both are null (a destroyed object counts as null) or both name one live object.
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        const void* pa = a.Get() ? static_cast<const Object*>(a.Get()) : nullptr;
        const void* pb = b.Get() ? static_cast<const Object*>(b.Get()) : nullptr;
        return pa == pb;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }
    friend bool operator==(const Ref& a, const T* p) { return a.Get() == p; }

    // For the handle's own conversions; game code uses Get().
    const std::shared_ptr<ObjectLife>& RawLife() const { return _life; }
    T* RawPointer() const { return _ptr; }

private:
    T& Checked() const {
        if (!IsAlive()) {
            throw Sys::NullReferenceException(_ptr ? "The object of this reference has been destroyed."
                                                   : "Object reference not set to an instance of an object.");
        }
        return *_ptr;
    }
    std::shared_ptr<ObjectLife> _life;
    T* _ptr = nullptr;
};

// True when the handle names a live object; the engine's "is this destroyed?" test for any stored reference.
template <class T>
bool IsAlive(const Ref<T>& ref) {
    return ref.IsAlive();
}

}  // namespace Engine
