/*
 * Marks a view as refreshed and pairs its bus registration in Start with the removal in OnDestroy.
 */
#include "framework/ViewBase.h"

#include "framework/Events.h"

namespace Orvane {

void ViewBase<void>::Refresh(const std::any& /*obj*/) { _isRefreshed = true; }

void ViewBase<void>::Start() {
    ComponentBase::Start();
    Events::AddHandler(this);
}

void ViewBase<void>::OnDestroy() {
    ComponentBase::OnDestroy();
    Events::RemoveHandler(this);
}

}  // namespace Orvane
