#pragma once
// One row of the story log: the speaker's name plate (shown only for a name) over the spoken line.

#include <string>

#include "platform/core/NullableString.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiGraphics.h"

class LogItem final : public Engine::Component {
public:
    // The row's height and the height of one more line of text; the rows keep one height.
    static constexpr float BaseH = 128;
    static constexpr float LineH = 40;
    // The height the log list gives a row.
    static constexpr float RowHeight = 220;

    // Builds a row under root (the row template's builder).
    static void Build(Engine::GameObject& root);

    // The name plate is active exactly when the name is neither null nor empty, and takes the sprite.
    void Set(const Sys::NullableString& name, const std::string& body, Engine::SpritePtr sprNameFrame);

    // Authored by the builder.
    Engine::Ref<Engine::UI::Image> _imgNameFrame;
    Engine::Ref<Engine::UI::Text> _txtName;
    Engine::Ref<Engine::UI::Text> _txtBody;
    Engine::Ref<Engine::RectTransform> _rct;
};
