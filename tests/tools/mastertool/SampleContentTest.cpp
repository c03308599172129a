// The sample master data under content/masterdata, as the build step ships it: every table is there, and the
// rows that refer to one another (texts by key and by id family, images by resource path, level-up rules by item)
// find what they refer to.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "MasterData/Tables.h"
#include "framework/SaveUtility.h"
#include "tools/mastertool/MasterTool.h"

namespace fs = std::filesystem;
using namespace MasterData;

namespace {

// The build folder that the content build step wrote to.
const fs::path BuildDir = MASTERDATA_BUILD_DIR;

// Holds the built sample in static members, because gtest makes a new fixture object for each test
// and the files need reading only once. The helpers turn those buffers into row lists, or into
// sets for testing references.
class SampleContentTest : public ::testing::Test {
protected:
    // Loads the built sample once; a missing or unreadable output fails every test (not a skip).
    void SetUp() override {
        if (!_tables.empty()) return;
        auto zip = MasterTool::ReadFileBytes(BuildDir / "content/masterdata/sample_master_data.zip");
        for (auto& entry : MasterTool::ReadZip(zip)) {
            // The bytes are moved out of the temporary entry list into a shared buffer, which the
            // views are later bound to.
            _tables[entry.FileName] = std::make_shared<const Bytes>(std::move(entry.Bytes));
        }
        // local_texts is not part of the zip. It lies in the streaming folder as a file of its own
        // and is read through SaveUtility.
        auto local = Orvane::SaveUtility::LoadBinaryWithPath((BuildDir / "streaming/MasterData/local_texts").string());
        _local = std::make_shared<const Bytes>(std::move(local));
    }

    // The root type brings its own file name, so Rows<Items>() needs no further argument. It uses
    // find instead of operator[], which would add an empty buffer under the missing name and so
    // upset the table count checked below.
    template <class Root>
    static auto Rows() {
        auto it = _tables.find(std::string(Root::FileName));
        if (it == _tables.end()) throw std::runtime_error("no table " + std::string(Root::FileName));
        return FlatBuffersExtension::ToList(BindRoot<Root>(it->second, Root::FileName));
    }

    // The sets built here and below drop duplicates silently. They answer only whether an id, key
    // or path exists; the uniqueness of text keys has its own test.
    static std::set<int32_t> TextIds() {
        std::set<int32_t> ids;
        for (const auto& t : Rows<Texts>()) ids.insert(t.Id());
        return ids;
    }
    static std::set<std::string> TextKeys() {
        std::set<std::string> keys;
        for (const auto& t : Rows<Texts>()) keys.insert(t.TextKey().Value());
        return keys;
    }
    static std::set<std::string> ResourcePaths() {
        std::set<std::string> paths;
        for (const auto& r : Rows<ResourceDatas>()) paths.insert(r.Path().Value());
        return paths;
    }

    static inline std::map<std::string, Buffer> _tables;
    static inline Buffer _local;
};

}  // namespace

TEST_F(SampleContentTest, EveryTableOfTheArchiveIsThereAndVerifies) {
    for (const auto& table : Tables()) {
        if (table.FileName == MasterDataConstants::LocalTextsFileName) {
            EXPECT_FALSE(_tables.count(std::string(table.FileName))) << "local_texts ships with the app";
            continue;
        }
        auto it = _tables.find(std::string(table.FileName));
        // ASSERT rather than EXPECT, because the iterator is dereferenced on the next line.
        ASSERT_NE(it, _tables.end()) << table.FileName;
        EXPECT_NO_THROW(table.Verify(*it->second)) << table.FileName;
    }
    // One less for local_texts. Together with the loop this also catches surplus entries: an
    // archive holding a file that is no known table would have too many.
    EXPECT_EQ(_tables.size(), Tables().size() - 1);
}

TEST_F(SampleContentTest, ShippedLocalTextsHoldEveryKeyTheScreensAskFor) {
    auto rows = FlatBuffersExtension::ToList(LocalTexts::GetRootAsLocalTexts(_local));
    std::map<std::string, LocalText> byKey;
    // emplace returns false in second when the key is already there, so a text key used twice
    // fails here.
    for (const auto& row : rows) EXPECT_TRUE(byKey.emplace(row.TextKey().Value(), row).second) << row.TextKey();
    // The keys in this list are fixed; the loop below adds the ones that come from table data. A
    // new local text that a screen depends on has to be added here by hand.
    std::set<std::string> keys = {"APP_ERROR_MSG", "CLEAR_CACHE", "COPYRIGHT", "DIALOG_AGREE", "DIALOG_CLOSE",
                                  "DIALOG_DISAGREE", "DIALOG_GO2TITLE", "DIALOG_YES", "INFORMATION", "INQUIRY",
                                  "LOGO_CAUTION", "MAINTENANCE_BODY", "MAINTENANCE_NOTICE", "MAINTENANCE_TITLE",
                                  "MIGRATION", "NETWORK_ERROR_MSG", "TAP_TO_START", "TITLE_MENU", "TITLE_NOTICE",
                                  "VERSIONUP_BODY", "VERSIONUP_TITLE"};
    // The buttons of the result-code dialogs are local texts too.
    for (const auto& code : Rows<ApiResultCodes>()) {
        for (const auto& key : {code.Button1(), code.Button2()}) {
            // A dialog may leave a button empty, and then no text is required for it.
            if (!key.IsNullOrEmpty()) keys.insert(key.Value());
        }
    }
    for (const auto& key : keys) {
        auto it = byKey.find(key);
        // Ends the test at the first missing key, since the row is read right after. The language
        // checks use EXPECT, so they report every gap in a row.
        ASSERT_NE(it, byKey.end()) << key;
        EXPECT_FALSE(it->second.Ja().IsNullOrEmpty()) << key;
        EXPECT_FALSE(it->second.En().IsNullOrEmpty()) << key;
        EXPECT_FALSE(it->second.ZhTW().IsNullOrEmpty()) << key;
    }
}

TEST_F(SampleContentTest, TextsAreUniqueAndCoverTheIdFamilies) {
    std::set<std::string> keys;
    for (const auto& t : Rows<Texts>()) {
        EXPECT_TRUE(keys.insert(t.TextKey().Value()).second) << t.TextKey();
        EXPECT_FALSE(t.Ja().IsNullOrEmpty()) << t.Id();
        EXPECT_FALSE(t.En().IsNullOrEmpty()) << t.Id();
        EXPECT_FALSE(t.ZhTW().IsNullOrEmpty()) << t.Id();
    }
    auto ids = TextIds();
    // Related texts are found by arithmetic on ids. An item's name has the item's own id; the
    // other families add a fixed offset, so a song with id 12 needs text 6012.
    for (const auto& item : Rows<Items>()) EXPECT_TRUE(ids.count(item.Id())) << "item name " << item.Id();
    for (const auto& song : Rows<Songs>()) EXPECT_TRUE(ids.count(song.Id() + 6000)) << "song rights " << song.Id();
    for (const auto& up : Rows<LvUps>()) EXPECT_TRUE(ids.count(up.GrowthType() + 2000)) << "growth " << up.GrowthType();
    // Result code 99999, for example, needs text 1099999.
    for (const auto& code : Rows<ApiResultCodes>()) EXPECT_TRUE(ids.count(code.Id() + 1000000)) << "result " << code.Id();
    for (const auto& cut : Rows<CutIns>()) {
        // Each cut-in has five lines numbered from 1: id 7 needs texts 3000701 to 3000705. The
        // factor of 100 keeps the lines of neighbouring ids apart.
        for (int k = 1; k <= 5; ++k) EXPECT_TRUE(ids.count(3000000 + cut.Id() * 100 + k)) << "cut-in " << cut.Id();
    }
    for (const auto& talk : Rows<HomeTalks>()) EXPECT_TRUE(ids.count(talk.Id())) << "home talk " << talk.Id();
    for (const auto& costume : Rows<Costumes>()) {
        // Only a costume with more than one variation needs a second name, stored 1000 above its
        // own id.
        if (costume.Variation() > 1) {
            EXPECT_TRUE(ids.count(costume.Id() + 1000)) << "2nd costume " << costume.Id();
        }
    }
}

TEST_F(SampleContentTest, TextKeysOfOtherTablesExist) {
    auto keys = TextKeys();
    // These columns hold a text key instead of an id, so they are looked up among the keys. An
    // empty value is not excused here, unlike the image paths in the next test.
    for (const auto& m : Rows<Missions>()) EXPECT_TRUE(keys.count(m.SkTitle().Value())) << m.SkTitle();
    for (const auto& h : Rows<Helps>()) {
        EXPECT_TRUE(keys.count(h.SkButton().Value())) << h.SkButton();
        EXPECT_TRUE(keys.count(h.SkDesc().Value())) << h.SkDesc();
    }
    for (const auto& f : Rows<Friends>()) EXPECT_TRUE(keys.count(f.SkPowerUpDesc().Value())) << f.SkPowerUpDesc();
    for (const auto& g : Rows<GachaCampaigns>()) EXPECT_TRUE(keys.count(g.SkNameKey().Value())) << g.SkNameKey();
    // A fixed list of keys, checked in addition to those gathered from the table columns above.
    for (const char* key : {"LOGIN_BONUS_PERIOD_TEXT", "ADS_GETGEM_TITLE_FORMAT", "DATE_FORMAT_FULL", "PERCENT",
                            "BUTTON_YES", "BUTTON_NO", "GO2TITLE", "DATE_UPDATE_TITLE", "CONFIG_TITLE", "ACC_TAB1",
                            "SETTING_BTN_01", "CREDIT_001"}) {
        EXPECT_TRUE(keys.count(key)) << key;
    }
}

TEST_F(SampleContentTest, ImagesAreResources) {
    auto paths = ResourcePaths();
    // An empty or null path means there is no image and passes. A path that is set must equal a
    // resource path exactly, and what tells the kinds of row apart in a failure message.
    auto expectResource = [&](const Sys::NullableString& path, const char* what) {
        if (!path.IsNullOrEmpty()) {
            EXPECT_TRUE(paths.count(path.Value())) << what << " " << path;
        }
    };
    for (const auto& item : Rows<Items>()) expectResource(item.IconFile(), "icon");
    for (const auto& song : Rows<Songs>()) expectResource(song.CoverArt(), "cover");
    for (const auto& banner : Rows<HomeBanners>()) expectResource(banner.SpriteName(), "banner");
    for (const auto& acc : Rows<Accessories>()) expectResource(acc.DragFile(), "drag");
    for (const auto& help : Rows<Helps>()) expectResource(help.SpriteName(), "help");
    // TitleKey is checked as a resource path here, not as a text key, despite its name.
    for (const auto& bonus : Rows<LoginBonuss>()) expectResource(bonus.TitleKey(), "login bonus logo");
    std::set<int32_t> resourceIds;
    for (const auto& r : Rows<ResourceDatas>()) resourceIds.insert(r.Id());
    // A spot has no path to compare: its background is the resource with the same id.
    for (const auto& spot : Rows<Spots>()) EXPECT_TRUE(resourceIds.count(spot.Id())) << "spot background " << spot.Id();
}

TEST_F(SampleContentTest, TheMainRoadFindsItsRows) {
    std::set<int32_t> items;
    for (const auto& item : Rows<Items>()) items.insert(item.Id());
    std::set<int32_t> levelled;
    for (const auto& up : Rows<LvUps>()) {
        // Level-up rows share their ids with items. The set must be complete before the skill and
        // costume loops below, which require each of their ids to be in it.
        levelled.insert(up.Id());
        EXPECT_TRUE(items.count(up.Id())) << up.Id();
        EXPECT_TRUE(up.CostTable() >= 1 && up.CostTable() <= 3) << up.Id();
    }
    EXPECT_TRUE(levelled.count(20001));
    for (const auto& skill : Rows<Skills>()) EXPECT_TRUE(levelled.count(skill.Id())) << skill.Id();
    for (const auto& costume : Rows<Costumes>()) EXPECT_TRUE(levelled.count(costume.Id())) << costume.Id();

    // Costs exist for every level below the highest cap.
    int32_t topCap = 0;
    // Starts from 0, so with no caps at all the cost loop below would check nothing.
    for (const auto& cap : Rows<LvCaps>()) topCap = std::max(topCap, cap.LvLimit());
    auto costs = BindRoot<Costs>(_tables.at("costs"), "costs");
    // The cap itself is left out, because no level follows it: a top cap of 60 needs costs for
    // levels 1 to 59.
    for (int32_t level = 1; level < topCap; ++level) EXPECT_TRUE(costs.ListByKey(level).has_value()) << level;

    std::set<int32_t> classmates;
    for (const auto& c : Rows<ClassmateItems>()) classmates.insert(c.Id());
    // A friend's id must also be the id of a classmate item; the two tables are joined on it.
    for (const auto& f : Rows<Friends>()) EXPECT_TRUE(classmates.count(f.Id())) << f.Id();

    auto codes = BindRoot<ApiResultCodes>(_tables.at("api_result_codes"), "api_result_codes");
    EXPECT_TRUE(codes.ListByKey(99999).has_value());

    std::set<std::string> constants;
    for (const auto& c : Rows<GameConstants>()) {
        // Constants are found by key, so a repeated key would make the value ambiguous.
        EXPECT_TRUE(constants.insert(c.TextKey().Value()).second) << c.TextKey();
        EXPECT_FALSE(c.Value().IsNullOrEmpty()) << c.TextKey();
    }
    // The keys are matched letter for letter, spellings such as POITNS included. Changing one here
    // without changing the data makes the lookup fail.
    for (const char* key : {"URL_GOOGLEPLAY", "DOUBLE_BACK_MARGIN", "MAX_FEVER_GAGE", "DORSEN_POWER", "EVENT_TAP_POITNS",
                            "EVENT_HURRO_POITNS", "PASSPORT_TAP_POITNS", "PASSPORT_HURRO_POITNS",
                            "PASSPORT_SUCCESS_POITNS", "PASSPORT_RATE_CAP", "PASSPORT_SUCCESS_RATE_CAP",
                            "PASSPORT_CHARGE_PRICE", "PASSPORT_CHARGE_POITNS", "PASSPORT_VALIDITY_PERIOD",
                            "PASSPORT_BONUS_LOGIN_GEM", "ADS_GET_HURRO_POWER", "HOME_POLLING_TIME_SEC"}) {
        EXPECT_TRUE(constants.count(key)) << key;
    }

    auto ads = BindRoot<Advertisements>(_tables.at("advertisements"), "advertisements");
    auto floating = ads.ListByKey(7);
    // Stops here when the row is missing, because the optional is dereferenced next.
    ASSERT_TRUE(floating.has_value());
    EXPECT_FALSE(floating->ChooseRewardItemIds().IsNullOrEmpty());
}

TEST_F(SampleContentTest, TheEncryptedSampleArchiveHoldsTheSameZip) {
    fs::path key = MASTERDATA_SAMPLE_KEY_FILE;  // the build's setting; empty for the default pass phrase
    // Stays null when the build names no key file, and Decrypt then uses the default pass phrase.
    Sys::NullableString passPhrase;
    if (!key.empty()) passPhrase = MasterTool::ReadKeyFile(key);
    auto archive = MasterTool::ReadFileBytes(BuildDir / "content/masterdata/sample_master_data");
    auto zip = MasterTool::ReadFileBytes(BuildDir / "content/masterdata/sample_master_data.zip");
    // The encrypted and the plain output are compared whole, so both must come from the same build
    // of the sources.
    EXPECT_EQ(MasterTool::Decrypt(archive, passPhrase), zip);
}
