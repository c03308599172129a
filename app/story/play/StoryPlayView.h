#pragma once
// The story player's screen: the background picture, the title, the text box (one frame per frame mode, the
// name plate with its tail, the speaker's name, the line and the next-arrow), a full-screen next button, the top
// buttons (auto with its on and off marks, skip, log), the log panel with its rows and close button, and a
// full-screen white fade above everything that lets the touches through.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "framework/ViewBase.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/UiLayout.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class StoryPlayView final : public Orvane::ViewBase<> {
public:
    static constexpr int FrameModeCount = 2;
    // The arrow's swing: |sin(ArrowSpeed × t) × ArrowHeight| above its base.
    static constexpr float ArrowSpeed = 4, ArrowHeight = 15;

    // Builds the screen's canvas under root; the view sits on the canvas.
    static Engine::Ref<StoryPlayView> Build(Engine::GameObject& root);

    // The next and log buttons silent, the skip button with the cancel sound; the arrow's base is its anchored
    // position now; the log panel follows OnShowLog.
    void Initialize();
    // Empty for none.
    void SetTitle(const std::string& title);
    void SetBg(Engine::SpritePtr sprite);
    void SetName(const std::string& name);
    void SetTyping(const std::string& text);
    // The on or off mark; the arrow's parent is hidden while auto is on.
    void SetAutoToggle(bool isOn);
    void ShowNextArrow(bool isShow);
    // The name plate and its tail together.
    void ShowNamePlate(bool isShow);
    // Only the text-box frame of the mode is active; the plate and the tail take the mode's sprites. A mode
    // outside the frames changes nothing.
    void SetFrameMode(int mode);
    // A log row under the log's content, then the log scrolled to its bottom.
    void AddLog(const std::string& name, const std::string& text, int frameMode);
    // The fade image: white with that alpha.
    void SetFadeAlpha(float alpha);
    void DestroyAllLogItems();
    // Arrow position = base + (0, |sin(4 t) × 15|), t the engine time in seconds.
    void NextArrowAnime();
    void ShowTopButtonsObj(bool isShow);
    void ShowCanvas(bool isShow);

    Rx::Observable<Rx::Unit> OnNextClick() { return _btnNext->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnAutoClick() { return _btnAuto->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnSkipClick() { return _btnSkip->OnClickAsObservable(); }
    // True when the log button is pressed, false when the log's close button is.
    Rx::Observable<bool> OnShowLog() const { return _subShowLog; }

    int LogCount() const;

    // Authored by the builder.
    Engine::Ref<Engine::GameObject> _objRoot;
    Engine::Ref<Engine::UI::Text> _txtTitle;
    Engine::Ref<Engine::UI::Image> _imgBg;
    Engine::Ref<Engine::UI::Image> _imgFade;
    Engine::Ref<Engine::UI::Image> _imgNamePlate;
    Engine::Ref<Engine::UI::Image> _imgTail;
    Engine::Ref<Engine::UI::Text> _txtName;
    Engine::Ref<Engine::UI::Text> _txtTyping;
    Engine::Ref<CommonButton> _btnNext;
    Engine::Ref<CommonButton> _btnAuto;
    Engine::Ref<Engine::GameObject> _objAutoOn;
    Engine::Ref<Engine::GameObject> _objAutoOff;
    Engine::Ref<CommonButton> _btnSkip;
    Engine::Ref<CommonButton> _btnLog;
    Engine::Ref<Engine::GameObject> _objLog;
    Engine::Ref<CommonButton> _btnLogClose;
    Engine::Ref<Engine::UI::ScrollRect> _scrollLog;
    Engine::Ref<Engine::UI::VerticalLayoutGroup> _logLayout;
    std::shared_ptr<const Engine::Prefab> _logItemTemplate;
    Engine::Ref<Engine::GameObject> _objNextArrowParent;
    Engine::Ref<Engine::RectTransform> _rctNextArrow;
    Engine::Ref<Engine::GameObject> _objTopButtons;
    std::array<Engine::Ref<Engine::GameObject>, FrameModeCount> _objBody;
    std::array<Engine::SpritePtr, FrameModeCount> _sprNamePlate;
    std::array<Engine::SpritePtr, FrameModeCount> _sprTail;

    Engine::Vector2 ArrowBase() const { return _arrowBase; }

protected:
    void Update() override;

private:
    void ResizeLogContent();

    std::vector<Engine::Ref<Engine::GameObject>> _logItems;
    Rx::Subject<bool> _subShowLog;
    Engine::Vector2 _arrowBase{};
};
