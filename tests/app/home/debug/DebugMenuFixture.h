#pragma once
// The home debug menu on the Home scene as the program builds it (the Home area's fixture: the in-process game
// server on the same tables, a seeded player), over the sample tables with rows of its own that the menu's master
// checks tell apart. The menu root is shown by the test where it presses a button, as a developer build would show
// it; the presses run the real bindings.
//
// The item walk (30000 to 60000) meets, in id order:
//   29999  below the walk
//   30000  a costume without its costume row (and without a home-talk voice)      refused
//   30001  sound (its description added)                                           granted
//   30002  the sample's: no description                                            refused
//   30003  the sample's: no description, no home-talk voice                        refused
//   30004  a costume missing only its second look's name (no home-talk voice)      refused
//   40001  sound (its description added)                                           granted
//   40002, 40003  the sample's: no description, no home-talk voice                 refused
//   40004  an accessory without a home-talk voice                                  granted
//   50001  the sample's: no description, no home-talk voice                        refused
//   50002  sound (its description added)                                           granted
//   50003  the sample's: no description, no home-talk voice                        refused
//   50004  a spot without its spot row (no home-talk voice)                        refused
//   60000  the walk's last id, no home-talk voice                                  granted
//   60001 and on: after the walk
// The song walk meets:
//   60001  owned, no home-talk voice (its description added)                       nothing to grant
//   60002  sound (its description added)                                           granted
//   60003  the sample's: no description, no home-talk voice                        refused
//   60004  without its rights text, no home-talk voice                             refused
//   60005  without its item row, no home-talk voice                                refused
//   60006  no home-talk voice                                                      granted

#include <cstdint>
#include <string>
#include <vector>

#include "Server/Models/DebugModels.h"
#include "app/common/state/LmrUtils.h"
#include "app/home/debug/DebugPresenter.h"
#include "app/home/debug/DebugView.h"
#include "framework/network/NetworkModelBase.h"
#include "tests/app/home/HomeFixture.h"

namespace DebugMenuTest {

namespace M = ::Server::Models;

// The sample table source with rows added to its list.
inline std::string WithRows(std::string json, const std::string& rows) {
    json.insert(json.rfind(']'), ", " + rows);
    return json;
}

inline std::string TextRow(std::int32_t id, const std::string& text) {
    const std::string n = std::to_string(id);
    return R"({"id": )" + n + R"(, "text_key": "DEBUG_TEST_)" + n + R"(", "ja": ")" + text + R"(", "en": ")" + text +
           R"(", "zh_TW": ")" + text + R"("})";
}
inline std::string Texts(const std::vector<std::int32_t>& ids) {
    std::string rows;
    for (std::int32_t id : ids) rows += (rows.empty() ? "" : ", ") + TextRow(id, "text " + std::to_string(id));
    return rows;
}
inline std::string ItemRow(std::int32_t id) {
    return R"({"id": )" + std::to_string(id) + R"(, "rarity": 1, "IconFile": "Item/icon_heart"})";
}
inline std::string LvUpRow(std::int32_t id) {
    return R"({"id": )" + std::to_string(id) + R"(, "cost_type": 1, "cost_table": 1, "growth_type": 101, "calc_type": 10, "ratio": 100})";
}
inline std::string SongRow(std::int32_t id) {
    return R"({"id": )" + std::to_string(id) +
           R"(, "icon_file": "Item/icon_song_60003", "cover_art": "", "cue_sheet": "CS_Song003", "adx_file": "Song003", "bpm": 120.0, "offset": 0, "lip_file": "", "dance_file": ""})";
}

class DebugMenuFixture : public ClickerTest::HomeFixture {
protected:
    MasterDataTest::Tables MasterTables() override {
        auto tables = HomeFixture::MasterTables();
        std::string items = SampleSource("items.json");
        for (std::int32_t id : {29999, 30000, 30004, 40004, 50004, 60000, 60004, 60006}) items = WithRows(items, ItemRow(id));
        tables = MasterTest::Replace(std::move(tables), MasterTest::Table("items", items));
        std::string lvUps = SampleSource("lv_ups.json");
        for (std::int32_t id : {30000, 30004, 40004, 50004, 60000}) lvUps = WithRows(lvUps, LvUpRow(id));
        tables = MasterTest::Replace(std::move(tables), MasterTest::Table("lv_ups", lvUps));
        tables = MasterTest::Replace(std::move(tables), MasterTest::Table("texts", WithRows(SampleSource("texts.json"), TextsRows())));
        const std::string costumes = WithRows(SampleSource("costumes.json"), R"({"id": 30004, "growth_type_id": 302, "limit_count": 10, "skin_name": "uniform", "hand_replace": "", "hand_l2_parts": "", "shoes_name_1": "loafer_", "shoes_back_1": "loafer_", "shoes_name_2": "", "shoes_back_2": "", "indoor_shoes_name": "uwabaki_", "indoor_shoes_back": "uwabaki_", "Variation": 2})");
        tables = MasterTest::Replace(std::move(tables), MasterTest::Table("costumes", costumes));
        const std::string accessories = WithRows(SampleSource("accessories.json"), R"({"id": 40004, "growth_type_id": 303, "icon_file": "Item/icon_acc_40001", "placement_type": 1000, "scale": 1.0, "attach_name": "mic", "attach_fingerA": "00_finger_mic_A", "attach_fingerB": "00_finger_mic_B"})");
        tables = MasterTest::Replace(std::move(tables), MasterTest::Table("accessories", accessories));
        std::string songs = SampleSource("songs.json");
        for (std::int32_t id : {60004, 60005, 60006}) songs = WithRows(songs, SongRow(id));
        return MasterTest::Replace(std::move(tables), MasterTest::Table("songs", songs));
    }
    // The texts the rows above need: names, descriptions (id + 5000), second looks (id + 1000), rights (id + 6000).
    virtual std::string TextsRows() const {
        return Texts({30000, 31000, 35000, 35001, 30004, 35004, 40004, 45001, 45004, 50004, 55002, 55004, 60000, 65000,
                      60004, 60005, 60006, 65001, 65002, 65004, 65005, 65006, 66005, 66006});
    }

    void TearDown() override {
        // The second look's switch is process-wide.
        LmrUtils::SetIsDebugCostume2nd(false);
        HomeFixture::TearDown();
    }

    void EnterDebug() {
        EnterHome();
        _debug = Orvane::Events::GetReference<DebugPresenter>();
        ASSERT_TRUE(_debug && _debug->IsInitialized());
        ASSERT_TRUE(_debug->_view);
    }
    DebugView& Menu() { return *_debug->_view; }
    // Shows the menu root, as a developer build would, and presses button `id`.
    void PressButton(std::int32_t id) {
        Menu()._objMenu->SetActive(true);
        ASSERT_LT(static_cast<std::size_t>(id), Menu().Buttons().size());
        Menu().Buttons()[static_cast<std::size_t>(id)]->Press();
    }
    std::string Label(std::int32_t id) { return Menu().Buttons()[static_cast<std::size_t>(id)]->BaseTxt()->GetText(); }
    // The items of the debug grants from the `from`-th call on, with their counts.
    std::vector<std::pair<std::int32_t, std::int32_t>> Grants(std::size_t from) const {
        std::vector<std::pair<std::int32_t, std::int32_t>> grants;
        for (const auto& body : Bodies<M::AddItemRequest>("/debug/add_item", from)) grants.emplace_back(body.ItemId, body.Count);
        return grants;
    }
    // Frames until `count` grants have come since `from` and the call queue has taken every answer.
    void WaitGrants(std::size_t from, std::size_t count) {
        ASSERT_TRUE(RunUntil([&] { return Grants(from).size() >= count && Orvane::Network::NetworkModelBase::ApiRequests().empty(); }, 30))
            << Grants(from).size() << " grants";
        StepSeconds(0.5);
    }
    // The error lines of the master checks ("●..."), in order, from the `from`-th log line on.
    std::vector<std::string> CheckLines(std::size_t from = 0) {
        std::vector<std::string> lines;
        const auto entries = Log().Entries();
        for (std::size_t i = from; i < entries.size(); ++i)
            if (entries[i].type == Sys::LogType::Error && entries[i].message.rfind("●", 0) == 0) lines.push_back(entries[i].message);
        return lines;
    }

    Engine::Ref<DebugPresenter> _debug;
};

}  // namespace DebugMenuTest
