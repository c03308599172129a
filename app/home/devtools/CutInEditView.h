#pragma once
// The cut-in editor's form: a drop-down of the master cut-ins with a load button, the id and label fields, the
// type, background (with a preview) and condition drop-downs, and per turn the opening order and, for each
// figure, its animation, speech or thought, item icon, emotion mark and line; the play buttons, the two copy
// buttons and the back button.
//
// Drop-downs store their selected index, except the animation lists (an index into CutInConst::TblAnmLs /
// TblAnmRs) and the condition list (an index into _idxToItemId). The two exports are the rows that the master
// sources take, tab-separated:
//
//   LinkCutIn: "#" + label, then "1", Id, Type, background, condition, Open1, AnmL1, IsTalkL1, IconL1, EmoL1,
//              AnmR1, IsTalkR1, IconR1, EmoR1, Open2, AnmL2, ... EmoR2 (23 fields, nothing after the last);
//              types 0 and 1 export background -2 and condition 0, type 2 -1 and 0, others the form's values.
//   LinkText:  "#" + label, then five rows "1", "30" + D + "01".."05", "CUTIN_" + D + "_LABEL" / "_L1" / "_D1" /
//              "_L2" / "_D2", the text (D: the id as at least three digits).
//
// Texts are exported with their line feeds, carriage returns and tabs removed, so a typed line break or tab
// cannot split or shift a row. Each export is kept and put on the system clipboard. Exports are built from the
// form alone.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "app/home/clicker/CutInData.h"
#include "framework/ViewBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"

class CutInEditView final : public Orvane::ViewBase<> {
public:
    // The condition list's first entry (item 0) and the range of the items it lists.
    static constexpr const char* NoConditionItem = "0:前提アイテムなし";
    static constexpr std::int32_t ConditionItemMin = 30000;
    static constexpr std::int32_t ConditionItemMax = 60000;
    // The empty entries of the picture tables.
    static constexpr const char* RandomBg = "ランダム背景";
    static constexpr const char* NoIcon = "アイコンなし";
    static constexpr const char* NoEmo = "漫符なし";
    static constexpr const char* BgFolder = "PindleImage/";

    // Builds the form on its own canvas under root; the view sits on the canvas.
    static Engine::Ref<CutInEditView> Build(Engine::GameObject& root);

    // Fills the lists, loads the background pictures and binds the buttons; once.
    void Initialize();
    void InitDropdown();
    void InitSprites();
    void BindEvents();

    // Loads the cut-in selected in _drpLabel into the form; a cut-in without a master row is logged and skipped.
    void MasterToEdit();
    // The form as a record.
    CutInData EditCutIn() const;
    // The two exports (kept and put on the clipboard).
    std::string LinkCutIn();
    std::string LinkText();

    // The index of the item in _idxToItemId, of the name in TblAnmLs / TblAnmRs; 0 when absent.
    int ItemIdToIdx(int itemId) const;
    static int AnmNameLToIdx(std::string_view name);
    static int AnmNameRToIdx(std::string_view name);

    // The id as at least three digits with leading zeros (the sign before them).
    static std::string ThreeDigits(std::int32_t id);
    // The text with every line feed, carriage return and tab removed.
    static std::string OneLine(std::string_view text);

    Rx::Observable<Rx::Unit> OnBackClick();
    // The form as a record at the click.
    Rx::Observable<CutInData> OnPlayFullClick();
    Rx::Observable<CutInData> OnPlayAfterClick();

    const std::string& OutputCutInMaster() const { return _outputCutInMaster; }
    const std::string& OutputTextMaster() const { return _outputTextMaster; }
    const std::vector<int>& IdxToCutInId() const { return _idxToCutInId; }
    const std::vector<int>& IdxToItemId() const { return _idxToItemId; }
    const std::vector<Engine::SpritePtr>& BgSprites() const { return _sprBgs; }

    // Authored by the builder.
    Engine::Ref<CommonButton> _btnLoad, _btnBack, _btnPlayFull, _btnPlayAfter, _btnCopyCutIn, _btnCopyText;
    Engine::Ref<Engine::UI::InputField> _ipfId, _ipfLabel;
    Engine::Ref<Engine::UI::Dropdown> _drpLabel, _drpType, _drpBg;
    Engine::Ref<Engine::UI::Image> _imgBg;
    Engine::Ref<Engine::UI::Dropdown> _drpCondition;
    Engine::Ref<Engine::UI::Dropdown> _drpLR1, _drpAnmL1, _drpIsTalkL1, _drpIconL1, _drpEmoL1;
    Engine::Ref<Engine::UI::InputField> _ipfTalkL1;
    Engine::Ref<Engine::UI::Dropdown> _drpAnmR1, _drpIsTalkR1, _drpIconR1, _drpEmoR1;
    Engine::Ref<Engine::UI::InputField> _ipfTalkR1;
    Engine::Ref<Engine::UI::Dropdown> _drpLR2, _drpAnmL2, _drpIsTalkL2, _drpIconL2, _drpEmoL2;
    Engine::Ref<Engine::UI::InputField> _ipfTalkL2;
    Engine::Ref<Engine::UI::Dropdown> _drpAnmR2, _drpIsTalkR2, _drpIconR2, _drpEmoR2;
    Engine::Ref<Engine::UI::InputField> _ipfTalkR2;

private:
    // The id field as an integer: 0 when it does not parse, and an id of 0 logs that the id is needed.
    std::int32_t ParseId() const;
    // The background and condition a row of that type exports.
    std::pair<std::int32_t, std::int32_t> ExportBgAndCondition(std::int32_t type) const;
    void ShowBg(int index);
    void SetIndex(const Engine::Ref<Engine::UI::Dropdown>& dropdown, int index) const;

    std::string _outputCutInMaster;
    std::string _outputTextMaster;
    std::vector<Engine::SpritePtr> _sprBgs;
    std::vector<int> _idxToCutInId;
    std::vector<int> _idxToItemId;
    std::string _sbCut;
    std::string _sbTxt;
    bool _isInitialized = false;
};
