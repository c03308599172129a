#pragma once
// The config dialog: three volume sliders (music, sound effects, voice) and the push-notification switch. Every
// change takes effect at once in the option record, whose volumes the sound service follows; the record is
// written to the save store once the dialog has been open for 1 second of game time after the last change (each
// opening arms that save too). A save still pending when the dialog closes is written at the close, so a change
// is never lost with the app. The sliders take the stored volumes silently at each opening. A tap outside closes
// the dialog (it shows no button B). The template "Prefabs/Dialog/ConfigDialog" builds it.

#include <string>

#include "app/common/ui/CommonDialogView.h"

class ConfigDialogParameter : public CommonDialogParameter {
public:
    std::string SoundConfig;
    std::string SoundDesc;
    std::string PushConfig;
    std::string PushDesc;
    std::string PushLabel;
};

class ConfigDialogView : public CommonDialogView {
public:
    using CommonDialogView::Open;
    static constexpr const char* TemplatePath = "Prefabs/Dialog/ConfigDialog";
    // Quiet seconds before the option record is written.
    static constexpr float SaveDelaySec = 1.0f;
    static void Build(Engine::GameObject& root);

    bool IsPushOn() const { return _objPushOn && _objPushOn->ActiveSelf(); }
    bool IsSavePending() const { return _delaySaveTicket; }

    void SetTextAll(const std::string& title, const std::string& labelA, const std::string& soundConfig,
                    const std::string& soundDesc, const std::string& pushConfig, const std::string& pushDesc,
                    const std::string& pushLabel);
    // Shows the switch's state, stores it as IsUsePush and arms the save.
    void SetPushSwitch(bool isOn);
    void DelaySave(float delaySaveSec);

    // Authored by the template builder.
    Engine::Ref<Engine::UI::Text> _txtSoundConfig, _txtSoundDesc, _txtPushConfig, _txtPushDesc, _txtPushLabel;
    Engine::Ref<Engine::UI::Slider> _sldVolumeBgm, _sldVolumeSe, _sldVolumeVoice;
    Engine::Ref<Engine::GameObject> _objPushOn, _objPushOff;
    Engine::Ref<CommonButton> _btnPush;
    Engine::Color ColorSwitchBodyOn = LmrConst::ColorEnableBtn;
    Engine::Color ColorSwitchBodyOff = LmrConst::ColorDisableBtn;

protected:
    void Awake() override;
    void SetParameters(std::shared_ptr<CommonDialogParameter> commonParam) override;
    void PlayClose() override;

private:
    void Tick();
    void Save();

    bool _delaySaveTicket = false;
    float _delaySaveSec = 0;
};
