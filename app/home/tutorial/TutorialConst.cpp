/*
 * Holds the fixed table of steps a play walks through and looks rows up in it. Build fills the map
 * once, on the first call of TutorialLogMaster, and FindById searches that same map. The map key
 * sets the playing order, while the row's own Id is what FindById compares.
 */
#include "app/home/tutorial/TutorialConst.h"

namespace {

using Target = TutorialConst::TargetType;
using Adding = TutorialConst::AddingDisplayType;
using Cond = TutorialConst::ConditionType;
using Row = TutorialConst::TutorialLogs;

// The number in each name is the key of the row that shows the text; row 3 shows no balloon, so
// there is no T3.
constexpr const char* T1 = "ヴェルミナペル\nノアへようこそ。タップでLumoraさんを\n応援してHurro(ハート)を増やしてみましょう。";
constexpr const char* T2 =
    "Hurro（ハート）は何もしなくても自動で\n増えますがタップするとより速く増やせます。\nまずは100Hurroまで増やしてみてください。";
constexpr const char* T4 =
    "Hurro（ハート）をLumoraさんに送るとレベルが\n上がり、より多くのHurroを獲得できるように\nなります。「Lumoraさん」メニューを押して\nレベルを上げてみましょう。";
constexpr const char* T5 = "ボタンを押してLumoraさんにHurroを送り、\nレベルを上げてみましょう。";

std::map<std::int32_t, Row> Build() {
    constexpr std::int32_t g = TutorialConst::GroupFirst;
    std::map<std::int32_t, Row> rows;
    // This balloon sits at height 290 with its bottom arrow at local x -200. emplace drops a row
    // whose key is already taken, so a new row needs a key of its own.
    rows.emplace(1, Row(1101, g, Target::SpriteEvent, false, 1102, T1, 290, -200, false, Adding::TouchAreaImage, Cond::None, "", 0, 0));
    rows.emplace(2, Row(1102, g, Target::SpriteEvent, false, 1103, T2, 290, -200, false, Adding::TouchAreaImage, Cond::None, "", 0, 0));
    rows.emplace(3, Row(1103, g, Target::SpriteEvent, false, 1104, "", 0, 0, false, Adding::TouchAreaImage, Cond::CollectHeart, "100", 0, 0));
    rows.emplace(4, Row(1104, g, Target::CommonButton, false, 1105, T4, 220, -325, false, Adding::None, Cond::None, "", 0, 0));
    rows.emplace(5, Row(1105, g, Target::CommonButton, true, 1106, T5, 230, 245, true, Adding::None, Cond::None, "", 0, 0));
    rows.emplace(6, Row(1106, g, Target::HelpRead, false, 1107, "", 0, 0, true, Adding::None, Cond::None, "", 11, 1));
    rows.emplace(7, Row(1107, g, Target::HelpRead, false, 1108, "", 0, 0, true, Adding::None, Cond::None, "", 22, 1));
    rows.emplace(8, Row(1108, g, Target::HelpRead, false, 1109, "", 0, 0, true, Adding::None, Cond::None, "", 111, 1));
    rows.emplace(9, Row(1109, g, Target::HelpRead, false, 1110, "", 0, 0, true, Adding::None, Cond::None, "", 112, 1));
    rows.emplace(10, Row(1110, g, Target::HelpRead, false, 1111, "", 0, 0, true, Adding::None, Cond::None, "", 61, 1));
    rows.emplace(11, Row(1111, g, Target::HelpRead, false, 0, "", 0, 0, true, Adding::None, Cond::None, "", 31, 0));
    return rows;
}

}  // namespace

const std::map<std::int32_t, TutorialConst::TutorialLogs>& TutorialConst::TutorialLogMaster() {
    // Pointers from FindById lead into this map; they stay usable across a step's waits because
    // the map is const and built once.
    static const std::map<std::int32_t, TutorialLogs> master = Build();
    return master;
}

const TutorialConst::TutorialLogs* TutorialConst::FindById(std::int32_t id) {
    // Ids are not the keys, so the rows are walked: 1104 is found under key 4.
    for (const auto& [key, row] : TutorialLogMaster())
        if (row.Id == id) return &row;
    return nullptr;
}
