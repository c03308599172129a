/*
 * Builds and runs the settings dialog: three volume sliders and a push switch over the local
 * option settings. Build lays out the widgets, Awake binds them, and SetParameters fills in the
 * texts and the stored values. A change goes into the shared options at once, while writing them
 * to the save store is put off by DelaySave and done from Tick, or from PlayClose if the dialog
 * closes first.
 */
#include "app/home/settings/ConfigDialogView.h"

#include <exception>

#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "platform/core/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/UiBuild.h"
#include "platform/rx/Timers.h"

namespace UI = Engine::UI;

namespace {

constexpr Engine::Color TextColor = LmrConst::ColorFontNormal;
constexpr float TextWidth = 620, SliderWidth = 440, SliderHeight = 40;

// A reference into the shared runtime data, so a value set through it is seen by other users of
// the options before it is saved.
LocalOptionSettings& Options() { return RuntimeData::Instance().LocalSaveData.OptionSettings(); }

// The text may stay empty here because SetTextAll fills it when the dialog gets its parameters.
Engine::Ref<UI::Text> Label(const Engine::Ref<Engine::RectTransform>& parent, const std::string& name, float y,
                            float height, int fontSize, const std::string& text = "") {
    return UI::MakeText(parent, name, UI::Place::Center(TextWidth, height, 0, y), text, fontSize, TextColor);
}

// The caption spans -320 to -160 and the slider -150 to 290, which leaves a gap of 10 between
// them. The 0.5 only stands until SetParameters puts in the stored volume.
Engine::Ref<UI::Slider> VolumeSlider(const Engine::Ref<Engine::RectTransform>& parent, const std::string& name,
                                     const std::string& caption, float y) {
    UI::MakeText(parent, name + "Label", UI::Place::Center(160, SliderHeight, -240, y), caption, 26, TextColor,
                 UI::TextAnchor::MiddleLeft);
    return UI::MakeSlider(parent, name, UI::Place::Center(SliderWidth, SliderHeight, 70, y), 0, 1, 0.5f);
}

}  // namespace

void ConfigDialogView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<ConfigDialogView>();
    // Has to come before the widgets below, which are all placed on the background panel it sets
    // up.
    CommonDialogTemplates::BuildCommonLayout(root, *view);
    const auto& panel = view->_rctBackground;
    // On the middle background (718 x 794): the sound section, then the push section.
    view->_txtSoundConfig = Label(panel, "TxtSoundConfig", 260, 44, 32);
    view->_txtSoundDesc = Label(panel, "TxtSoundDesc", 216, 36, 24);
    view->_sldVolumeBgm = VolumeSlider(panel, "SldVolumeBgm", "BGM", 160);
    view->_sldVolumeSe = VolumeSlider(panel, "SldVolumeSe", "SE", 100);
    view->_sldVolumeVoice = VolumeSlider(panel, "SldVolumeVoice", "VOICE", 40);
    view->_txtPushConfig = Label(panel, "TxtPushConfig", -30, 44, 32);
    view->_txtPushDesc = Label(panel, "TxtPushDesc", -74, 36, 24);
    view->_txtPushLabel = UI::MakeText(panel, "TxtPushLabel", UI::Place::Center(240, 60, -150, -140), "", 28, TextColor);
    auto body = UI::MakeImage(panel, "BtnPush", UI::Place::Center(200, 64, 120, -140), view->ColorSwitchBodyOff);
    // ON and OFF fill the same body, one over the other, so just one may be active. The template
    // starts as off, in both colour and text.
    auto on = UI::MakeText(body, "PushOn", UI::Place::Fill(), "ON", 28, LmrConst::ColorFontEnable);
    auto off = UI::MakeText(body, "PushOff", UI::Place::Fill(), "OFF", 28, TextColor);
    on->GetGameObject().SetActive(false);
    view->_objPushOn = on->GameObjectRef();
    view->_objPushOff = off->GameObjectRef();
    view->_btnPush = body->GetGameObject().AddComponent<CommonButton>();
}

// The bindings are made only while IsInitialized is false, so a repeated Awake does not double
// them. The callbacks hold a Ref and test it, since they may fire after the view is gone.
void ConfigDialogView::Awake() {
    if (!IsInitialized) {
        Engine::Ref<ConfigDialogView> self(this);
        Rx::EveryUpdate().Subscribe([self] { if (self) self->Tick(); }).AddTo(this);
        // The member pointer picks the option a slider writes to, so one binder serves all three
        // volumes.
        auto bind = [self](const Engine::Ref<UI::Slider>& slider, Rx::ReactiveProperty<float> LocalOptionSettings::*option) {
            if (!slider) return;
            slider->OnValueChanged().AddListener([self, option](float value) {
                // Slider changes count only while the dialog is open; others neither touch the
                // options nor start a save.
                if (!self || !self->IsOpen()) return;
                (Options().*option).SetValue(value);
                self->DelaySave(SaveDelaySec);
            });
        };
        bind(_sldVolumeBgm, &LocalOptionSettings::VolumeBgm);
        bind(_sldVolumeSe, &LocalOptionSettings::VolumeSe);
        bind(_sldVolumeVoice, &LocalOptionSettings::VolumeVoice);
        if (_btnPush) _btnPush->OnClickAsObservable().Subscribe([self] {
            if (self) self->SetPushSwitch(!self->IsPushOn());
        }).AddTo(this);
    }
    CommonDialogView::Awake();
}

void ConfigDialogView::SetParameters(std::shared_ptr<CommonDialogParameter> commonParam) {
    if (!commonParam) return;
    // Set before the base reads the parameters.
    commonParam->UseBackAreaClose = true;
    CommonDialogView::SetParameters(commonParam);
    // Follows the base call so that this size is the one that stays.
    SetDialogSize(LmrConst::DialogSize::M);  // the dialog's own layout
    const auto config = std::dynamic_pointer_cast<ConfigDialogParameter>(commonParam);
    // Parameters of another type are accepted: the title and button label still apply, and the
    // dialog's own texts take their defaults from this object.
    const ConfigDialogParameter none;
    const ConfigDialogParameter& texts = config ? *config : none;
    SetTextAll(commonParam->Title, commonParam->BtnLabelA, texts.SoundConfig, texts.SoundDesc, texts.PushConfig,
               texts.PushDesc, texts.PushLabel);
    LocalOptionSettings& options = Options();
    // The sliders are set without notifying, so showing a stored volume does not write it back as
    // a change.
    if (_sldVolumeBgm) _sldVolumeBgm->SetValueWithoutNotify(options.VolumeBgm.Value());
    if (_sldVolumeSe) _sldVolumeSe->SetValueWithoutNotify(options.VolumeSe.Value());
    if (_sldVolumeVoice) _sldVolumeVoice->SetValueWithoutNotify(options.VolumeVoice.Value());
    // Unlike the sliders, this writes the same value back and starts the save countdown, so a save
    // follows even when the user changes nothing.
    SetPushSwitch(options.IsUsePush.Value());
}

void ConfigDialogView::SetTextAll(const std::string& title, const std::string& labelA, const std::string& soundConfig,
                                  const std::string& soundDesc, const std::string& pushConfig,
                                  const std::string& pushDesc, const std::string& pushLabel) {
    SetTitle(title);
    SetBtnLabelA(labelA);
    if (_txtSoundConfig) _txtSoundConfig->SetText(soundConfig);
    if (_txtSoundDesc) _txtSoundDesc->SetText(soundDesc);
    if (_txtPushConfig) _txtPushConfig->SetText(pushConfig);
    if (_txtPushDesc) _txtPushDesc->SetText(pushDesc);
    if (_txtPushLabel) _txtPushLabel->SetText(pushLabel);
}

// Serves both the stored value and the user's tap, keeping the texts, the body's colour and the
// option in agreement.
void ConfigDialogView::SetPushSwitch(bool isOn) {
    if (_objPushOn) _objPushOn->SetActive(isOn);
    if (_objPushOff) _objPushOff->SetActive(!isOn);
    if (_btnPush)
        if (auto image = _btnPush->BaseImg()) image->SetColor(isOn ? ColorSwitchBodyOn : ColorSwitchBodyOff);
    Options().IsUsePush.SetValue(isOn);
    DelaySave(SaveDelaySec);
}

// Each call restarts the countdown, so dragging a slider leads to one save after the last
// movement, not one per step.
void ConfigDialogView::DelaySave(float delaySaveSec) {
    _delaySaveSec = delaySaveSec;
    _delaySaveTicket = true;
}

// The save comes on the tick after the countdown runs out. With 0.02 s left and frames of 0.016 s,
// two ticks bring it to 0.004 and then -0.012, and the third saves.
void ConfigDialogView::Tick() {
    if (!IsOpen() || !_delaySaveTicket) return;
    if (_delaySaveSec > 0) {
        _delaySaveSec -= Engine::Time::DeltaTime();
        return;
    }
    Save();
}

void ConfigDialogView::PlayClose() {
    // A change not yet written goes to the save store now: the countdown only runs while the dialog is open.
    if (_delaySaveTicket) Save();
    CommonDialogView::PlayClose();
}

void ConfigDialogView::Save() {
    // Cleared before the attempt, so a failing save is logged once and not repeated every frame.
    // The options keep their values in memory, and the next change starts another save.
    _delaySaveTicket = false;
    try {
        RuntimeData::Instance().LocalSaveData.SaveOptionSettings();
    } catch (const std::exception& e) {
        Sys::Debug::LogError(std::string("オプション設定を保存できませんでした：") + e.what());
    }
}
