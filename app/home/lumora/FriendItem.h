#pragma once
// One classmate row of the heroine tab: the classmate's face, name, level and effect text, and its use button,
// whose label and picture show the state (ready, running with the time left, resting with the time until it
// can be used). A new run shows a 2-second remark in the row's balloon; while the classmate runs its meter fills
// once a second.

#include <cstdint>

#include "app/common/ui/CommonButton.h"
#include "app/home/clicker/FriendConst.h"
#include "framework/ComponentBase.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/Task.h"

class FriendItem final : public Orvane::ComponentBase {
public:
    static constexpr float TalkSec = 2.0f;

    std::int32_t Id() const { return _id; }
    // The use button's clicks, as the classmate's id.
    Rx::Observable<std::int32_t> OnUseFriend();
    // Name and face (the icon loaded through the image loader, waited for); the balloon hidden and empty.
    Tasks::Task<void> SetInfo(std::int32_t id);
    void SetState(FriendConst::FriendState state, std::int32_t sec, std::int32_t num, bool isUse);
    // One of the classmate's two remarks, for 2 seconds.
    void ShowTalk();
    float TimeTalk() const { return _timeTalk; }

    // Set in the row's template.
    Engine::Ref<Engine::UI::Image> _imgPanel, _imgFace;
    Engine::Ref<Engine::UI::Text> _txtName, _txtCount, _txtDescription;
    Engine::Ref<CommonButton> _btnUse;
    Engine::Ref<Engine::UI::Image> _imgMeter;
    Engine::Ref<Engine::GameObject> _objBalloon;
    Engine::Ref<Engine::UI::Text> _txtTalk;

protected:
    void Update() override;

private:
    std::int32_t _id = 0;
    float _timeTalk = 0;
    std::int32_t _preSec = 0;
};
