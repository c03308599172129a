/*
 * Polls once per frame until the chosen table is loaded, then finds the label, fills it and stops
 * polling.
 */
#include "app/common/ui/TextSetter.h"

#include "platform/engine/GameObject.h"

namespace Common::View {

bool TextSetter::IsTextInitilized() const {
    if (masterType != MasterType::remote && masterType != MasterType::local) return false;
    return TextSetterSource::IsInitialized && TextSetterSource::IsInitialized(masterType);
}

std::string TextSetter::GetText() const {
    if (masterType != MasterType::remote && masterType != MasterType::local) return {};
    return TextSetterSource::GetTextByKey ? TextSetterSource::GetTextByKey(masterType, key) : std::string();
}

void TextSetter::SetText() {
    // Does nothing until Update has found the label.
    if (_textMesh) _textMesh->SetText(GetText());
}

void TextSetter::Update() {
    ComponentBase::Update();
    if (_done || !IsTextInitilized()) return;
    // Set before the lookup, so a lookup that throws is not repeated on the next frame.
    _done = true;
    _textMesh = GetComponent<Engine::UI::Text>();
    SetText();
}

}  // namespace Common::View
