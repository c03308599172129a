#pragma once
// A component service with one instance per class, found or created on first access and kept across scene
// changes. Lookup: the stored instance while it lives; else the first active T in the loaded scenes; else a copy
// of the class's resource template (TemplateAttribute); else a new object "SingletonObject" carrying a T.
// A second T (for example one authored into a scene) loses its component at creation; its object stays.
// Main thread only. A subclass that overrides Awake must call Singleton<T>::Awake first.

#include <string>

#include "framework/TemplateAttribute.h"
#include "framework/TypeName.h"
#include "platform/core/Debug.h"
#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace Orvane {

template <class T>
class Singleton : public Engine::Component {
public:
    // The instance, or null when the template is missing (logged; the next call tries again).
    static Engine::Ref<T> Instance() {
        if (_instance) return _instance;
        _instance = Engine::FindObjectOfType<T>();
        if (_instance) return _instance;
        TemplateAttribute attribute;
        if constexpr (HasTemplateAttribute<T>) attribute = T::Template();
        if (!attribute.Path().IsNullOrEmpty()) {
            auto prefab = Engine::Resources::LoadTemplate(attribute.Path().Value());
            if (!prefab) {
                std::string message = "Prefabが存在しない \"";
                message.append(TypeNameOf<T>()).push_back('"');
                Sys::Debug::LogError(message);
                return {};
            }
            Engine::Ref<Engine::GameObject> copy = Engine::Instantiate(prefab);
            _instance = copy ? copy->template GetComponent<T>() : Engine::Ref<T>();
            return _instance;
        }
        Engine::Ref<Engine::GameObject> go = Engine::GameObject::Create("SingletonObject");
        _instance = go->template AddComponent<T>();
        return _instance;
    }

protected:
    Singleton() = default;

    // The creation hook: a component that is not the instance removes itself; the instance survives scene loads.
    void Awake() override {
        Engine::Ref<T> instance = Instance();
        if (instance.Get() != static_cast<T*>(this)) {
            Engine::Object::Destroy(this);
            return;
        }
        Engine::Object::DontDestroyOnLoad(this);
    }

private:
    static inline Engine::Ref<T> _instance;
};

}  // namespace Orvane
