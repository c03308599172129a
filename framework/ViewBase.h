#pragma once
// The base of views. A view joins the event bus when first started (a view on an object that starts inactive
// is not on the bus until the object is first activated) and leaves when destroyed.
// Refresh takes an untyped parameter record: an empty std::any is "none". ViewBase<T> takes a
// std::shared_ptr<T> record; a none value reaches Refresh(T) as null, and any other type is an InvalidCastException.
// The untyped base is ViewBase<> (ViewBase<void>).

#include <any>
#include <memory>

#include "framework/ComponentBase.h"
#include "framework/TypeName.h"
#include "platform/core/Exception.h"

namespace Orvane {

template <class T = void>
class ViewBase;

template <>
class ViewBase<void> : public ComponentBase {
public:
    bool IsRefreshed() const { return _isRefreshed; }
    virtual void Refresh(const std::any& obj);

protected:
    void Start() override;
    void OnDestroy() override;
    bool _isRefreshed = false;
};

template <class T>
class ViewBase : public ViewBase<void> {
public:
    void Refresh(const std::any& obj) final {
        if (!obj.has_value()) {
            Refresh(std::shared_ptr<T>());
            return;
        }
        const auto* typed = std::any_cast<std::shared_ptr<T>>(&obj);
        if (!typed) {
            std::string message = "Unable to cast the parameter to ";
            message.append(TypeNameOf<T>());
            throw Sys::InvalidCastException(message);
        }
        Refresh(*typed);
    }
    virtual void Refresh(std::shared_ptr<T> /*obj*/) { _isRefreshed = true; }
};

}  // namespace Orvane
