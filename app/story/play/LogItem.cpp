/*
 * Builds a log row's widgets and fills them for one spoken line, hiding the plate when nobody is
 * named.
 */
#include "app/story/play/LogItem.h"

#include "app/common/state/LmrConst.h"
#include "platform/engine/UiBuild.h"

namespace UI = Engine::UI;

void LogItem::Build(Engine::GameObject& root) {
    auto rect = root.GetComponent<Engine::RectTransform>();
    // A root that already has a rect transform keeps it; a second one is not added.
    if (!rect) rect = root.AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({960, RowHeight});
    auto item = root.AddComponent<LogItem>();
    item->_rct = rect;
    item->_imgNameFrame = UI::MakeImage(root, "NameFrame", UI::Place::Anchored({0, 1}, 360, 64, 20, -8), Engine::Color::White());
    item->_txtName = UI::MakeText(item->_imgNameFrame, "Name", UI::Place::Fill(6), "", 34, Engine::Color::White());
    // The plate starts 8 below the top and is 64 high, so it ends at 72; the body's top inset of
    // 80 keeps the text clear of it.
    item->_txtBody = UI::MakeText(root, "Body", UI::Place::Stretch(40, 8, 40, 80), "", 36, Engine::Color::White(),
                                  UI::TextAnchor::UpperLeft);
}

void LogItem::Set(const Sys::NullableString& name, const std::string& body, Engine::SpritePtr sprNameFrame) {
    if (_imgNameFrame) {
        _imgNameFrame->GetGameObject().SetActive(!name.IsNullOrEmpty());
        _imgNameFrame->SetSprite(std::move(sprNameFrame));
    }
    // The label is a child of the plate, so it is hidden along with it when there is no name.
    if (_txtName) _txtName->SetText(name.Value());
    if (_txtBody) _txtBody->SetText(body);
}
