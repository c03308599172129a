#pragma once
// One row of the story list: the story's picture, title and an empty description, the opening-time badge (shown
// while the server's now is before the story's view time), the level badge ("LumoraさんLv{0}で解放", shown while
// the heroine's level is below the story's open level), the play button labelled "閲覧", the new mark and the
// cover over a row that cannot be played. The badges only label the row: it is playable exactly when the server
// lets the user read the story and its view time has come. A record without a view time is not playable and
// shows no opening-time badge.

#include <array>
#include <cstdint>
#include <memory>

#include "Server/Models/StoryModels.h"
#include "app/common/ui/CommonButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/Task.h"

class StoryItem final : public Engine::Component {
public:
    static constexpr std::string_view UnlockDateFormat = "yyyy/MM/dd HH:mm:ss";
    static constexpr std::string_view UnlockDateSuffix = " 公開開始";
    static constexpr std::string_view UnlockLvFormat = "LumoraさんLv{0}で解放";
    static constexpr std::string_view BtnLabel = "閲覧";
    static constexpr float RowHeight = 300;

    // Builds a row under root (the row template's builder).
    static void Build(Engine::GameObject& root);

    // Paints the row: the id, both badges, the picture (awaited), the title, the description and the label, then
    // Check. A picture that cannot be loaded is logged and leaves the picture unset.
    Tasks::Task<void> SetInfo(std::shared_ptr<const Server::Models::Story> story);
    // Playable = IsBrowsed and a view time at or before the server's now: cover hidden, button enabled with sprite
    // 0 and the enabled label colour, new mark when IsNew; else cover shown, button disabled with sprite 1 and the
    // disabled label colour, no new mark.
    void Check(const Server::Models::Story& story);
    // The play button's clicks as the row's story id.
    Rx::Observable<std::int32_t> OnClickAsObservable();

    std::int32_t Id() const { return _id; }

    // Authored by the builder.
    Engine::Ref<Engine::UI::Image> _imgIcon;
    Engine::Ref<Engine::UI::Text> _txtTitle;
    Engine::Ref<Engine::UI::Text> _txtDescription;
    Engine::Ref<Engine::UI::Text> _txtBtnLabel;
    Engine::Ref<Engine::UI::Image> _imgUnlockDate;
    Engine::Ref<Engine::UI::Text> _txtUnlockDate;
    Engine::Ref<Engine::UI::Image> _imgUnlockLv;
    Engine::Ref<Engine::UI::Text> _txtUnlockLv;
    Engine::Ref<CommonButton> _btnPlay;
    Engine::Ref<Engine::UI::Image> _imgBtnPlay;
    Engine::Ref<Engine::GameObject> _objCover;
    Engine::Ref<Engine::GameObject> _objNew;
    std::array<Engine::SpritePtr, 2> _sprBtns;

private:
    std::int32_t _id = 0;
};
