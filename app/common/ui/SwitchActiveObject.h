#pragma once
// Shows one object of a list: the one at _index (below 0 wraps to the last, past the end to the first). Next
// steps forward and wraps.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Orvane {

class SwitchActiveObject : public Engine::Component {
public:
    void SetActiveObject();
    void Next();
    int Index() const { return _index; }

    // Authored by the scene builder; null entries are skipped.
    std::vector<Engine::Ref<Engine::GameObject>> _objects;
    int _index = 0;

protected:
    void Start() override { SetActiveObject(); }
};

}  // namespace Orvane
