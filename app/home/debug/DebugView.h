#pragma once
// The home debug menu's view: the menu root with the version label and the numbered buttons, and the dance-log
// panel with the timing values of the song playing on the home screen. The menu is never shown: Initialize
// deactivates its root and Show and SwitchDebugMenu only ever hide it. The dance-log panel keeps the state the
// scene gives it; only SwitchDanceLog changes it.
//
// The song-time label is written every frame while the panel is active: its digits go into a fixed buffer of
// 30 characters ("danceMsec:" and the digits) and the label takes the used range, so no text is built per frame.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "framework/ViewBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiGraphics.h"

class DebugView final : public Orvane::ViewBase<> {
public:
    static constexpr std::size_t DanceMsecCapacity = 30;
    // "danceMsec:": where the digits of the song time start in the buffer.
    static constexpr std::size_t DanceMsecDigitsAt = 10;

    // Set in the scene.
    Engine::Ref<Engine::GameObject> _objMenu;
    Engine::Ref<Engine::UI::Text> _txtVersion;
    Engine::Ref<Engine::GameObject> _objDanceLog;
    Engine::Ref<Engine::UI::Text> _txtBpm, _txtDanceOffset, _txtDanceStart, _txtDanceMsec;
    Engine::Ref<Engine::UI::Text> _txtDanceMsecP, _txtDanceMsecR, _txtDanceName;

    // The version label "Ver. " + the version and build number; the buttons collected from the menu root's
    // active descendants in hierarchy order (button index = button id); the menu root deactivated; the buffer
    // holding "danceMsec:0".
    void Initialize();
    // Hides the menu, whatever isShow is.
    void Show(bool isShow);
    // Hides the menu, whatever its state.
    void SwitchDebugMenu();
    bool IsShowMenu() const { return _isShowMenu; }

    // Labels button `id` and runs `action` on each of its clicks (until the view goes); without such a button
    // logs "デバッグボタンの数が足りないです id:{id}" and binds nothing.
    void SetDebugAction(std::int32_t id, const std::string& buttonLabel, std::function<void()> action);
    // Relabels button `id` (nothing without such a button).
    void SetDebugLabel(std::int32_t id, const std::string& buttonLabel);
    const std::vector<Engine::Ref<CommonButton>>& Buttons() const { return _btnDbg; }

    // Whether the dance-log panel is active.
    bool IsShowDanceLog() const;
    void SwitchDanceLog();

    // The last dance step: without a dance file "振り付け未設定" alone; with one "設定: {msecP}",
    // "実際: {msecR}(+{msecR - msecP})" and "振付: " + the step's key.
    void SetDanceLog(bool isUseDanceFile, std::int32_t msecP, std::int32_t msecR, const std::string& animeName);
    // "BPM:" + the tempo in the default float text.
    void SetBpm(float bpm);
    // "offset:{offset}", the start label "start:0" and the song time back to "danceMsec:0".
    void SetDanceOffset(std::int32_t offset);
    // "start:{startMsec}(+{startMsec - offset})".
    void SetStartTiming(std::int32_t offset, std::int32_t startMsec);
    // The song time's digits into the buffer after "danceMsec:" (a minus sign first for a time before the song's
    // start); the label shows the buffer's used range. Allocates nothing once the label's storage holds the
    // length.
    void SetDanceMsec(std::int32_t msec);
    const std::array<char, DanceMsecCapacity>& DanceMsecBuffer() const { return _danceMsec; }

private:
    void ShowDanceMsec(std::size_t digits);

    std::vector<Engine::Ref<CommonButton>> _btnDbg;
    std::array<char, DanceMsecCapacity> _danceMsec{};
    bool _isShowMenu = false;
};
