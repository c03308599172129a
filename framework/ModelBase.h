#pragma once
// The base of models. A model is not on the event bus: its presenter holds it and calls Initialize.

#include "framework/ComponentBase.h"

namespace Orvane {

class ModelBase : public ComponentBase {
public:
    bool IsInitialized() const { return _isInitialized; }
    virtual void Initialize() {}

protected:
    void SetIsInitialized(bool value) { _isInitialized = value; }

private:
    bool _isInitialized = false;
};

}  // namespace Orvane
