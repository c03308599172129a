#pragma once
// A label filled once from the master texts by key, as soon as the chosen table is loaded (checked once per
// frame). The lookups go through TextSetterSource, which answers whether a table is loaded and the text of a key
// (a missing key follows the lookup's own failure).

#include <functional>
#include <string>

#include "framework/ComponentBase.h"
#include "platform/engine/UiGraphics.h"

namespace Common::View {

enum class MasterType { remote = 0, local = 1 };

// MasterManager's IsInitialized / IsLocalInitialized and MasterText / MasterLocalText::GetTextByKey, installed by
// the app in MasterWiring (this library does not depend on the master manager). Unset: nothing is loaded.
struct TextSetterSource {
    static inline std::function<bool(MasterType)> IsInitialized;
    static inline std::function<std::string(MasterType, const std::string&)> GetTextByKey;
};

class TextSetter : public Orvane::ComponentBase {
public:
    bool IsTextInitilized() const;
    std::string GetText() const;
    void SetText();

    // Authored by the scene builder.
    MasterType masterType = MasterType::remote;
    std::string key;

protected:
    void Update() override;

private:
    Engine::Ref<Engine::UI::Text> _textMesh;
    bool _done = false;
};

}  // namespace Common::View
