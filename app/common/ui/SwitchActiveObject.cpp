/*
 * Brings _index into the list's range, then activates the object there and deactivates the others.
 */
#include "app/common/ui/SwitchActiveObject.h"

namespace Orvane {

void SwitchActiveObject::SetActiveObject() {
    const int length = static_cast<int>(_objects.size());
    // With three objects, -1 becomes 2, and Next from 2 gives 3, which becomes 0.
    if (_index < 0) _index = length - 1;
    if (_index >= length) _index = 0;
    for (int i = 0; i < length; ++i)
        if (auto& object = _objects[static_cast<size_t>(i)]) object->SetActive(i == _index);
}

void SwitchActiveObject::Next() {
    ++_index;
    SetActiveObject();
}

}  // namespace Orvane
