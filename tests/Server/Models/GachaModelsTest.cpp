/*
 * Pins how the gacha models map to JSON, including key spellings and value types that differ
 * between similar models. The table runs full literals through reading, member checks and writing;
 * the later tests feed short or altered texts to show which keys are ignored, which values are
 * refused and what unset members write. Models that look alike are kept apart on purpose here:
 * played_at is text in one log and a time in another, and is_change is a boolean in one and a
 * number in another. Every test creates its own models, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(GachaModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // The values follow a running count of the keys, which goes on from one entry to the next. In
    // the first literal gachaGroup is key 9, its id is 10 and its name is "s12". Times carry the
    // count in their minutes: start_at is key 7 and reads 10:07, end_at is key 8 and reads 10:08.
    const std::vector<RoundTripCase> cases{
        Case<GachaCampaigns>(
            R"({"id":1,"sk_name_key":"s2","sk_description_key":"s3","image":"s4","image_banner":"s5","image_logo":"s6",)"
            R"("start_at":"2024-03-08T10:07:00Z","end_at":"2024-03-09T10:08:00Z","gachaGroup":[{"id":10,)"
            R"("gacha_campaigns_id":11,"gacha_group_name":"s12","consume_item_id":13,"consume_item_cost":14,)"
            R"("consume_crystal_cost":15,"discharge_quantity":16,"gacha_id":17},null]})",
            [](const GachaCampaigns& m) {
                EXPECT_EQ(m.Id, 1);
                EXPECT_EQ(m.SkNameKey, "s2");
                EXPECT_EQ(m.SkDescriptionKey, "s3");
                EXPECT_EQ(m.Image, "s4");
                EXPECT_EQ(m.ImageBanner, "s5");
                EXPECT_EQ(m.ImageLogo, "s6");
                // With whole seconds no fraction is passed, and the text written back must not
                // gain one: 10:07:00Z stays as it is.
                ExpectTime(m.StartAt, Utc(2024, 3, 8, 10, 7, 0));
                ExpectTime(m.EndAt, Utc(2024, 3, 9, 10, 8, 0));
                // The list comes from the camel-case key gachaGroup, while the keys around it use
                // underscores.
                ASSERT_NE(m.GachaGroup, nullptr);
                ASSERT_EQ(m.GachaGroup->size(), 2u);
                // The null after the first group must be kept as an entry; dropping it would
                // change both the size and the text written back.
                EXPECT_EQ((*m.GachaGroup)[1], nullptr);
                ASSERT_NE((*m.GachaGroup)[0], nullptr);
                EXPECT_EQ((*m.GachaGroup)[0]->Id, 10);
                EXPECT_EQ((*m.GachaGroup)[0]->GachaId, 17);
            }),
        Case<GachaGroup>(
            R"({"id":18,"gacha_campaigns_id":19,"gacha_group_name":"s20","consume_item_id":21,"consume_item_cost":22,)"
            R"("consume_crystal_cost":23,"discharge_quantity":24,"gacha_id":25})",
            [](const GachaGroup& m) {
                EXPECT_EQ(m.Id, 18);
                EXPECT_EQ(m.GachaCampaignsId, 19);
                EXPECT_EQ(m.GachaGroupName, "s20");
                EXPECT_EQ(m.ConsumeItemId, 21);
                EXPECT_EQ(m.ConsumeItemCost, 22);
                EXPECT_EQ(m.ConsumeCrystalCost, 23);
                EXPECT_EQ(m.DischargeQuantity, 24);
                EXPECT_EQ(m.GachaId, 25);
            }),
        Case<UserGacha>(
            R"({"id":26,"user_id":27,"gacha_group_id":28,"total_play_count":29,"ad_recovered_at":null,)"
            R"("last_play_at":"2024-03-04T10:31:00Z"})",
            [](const UserGacha& m) {
                EXPECT_EQ(m.Id, 26);
                EXPECT_EQ(m.UserId, 27);
                EXPECT_EQ(m.GachaGroupId, 28);
                EXPECT_EQ(m.TotalPlayCount, 29);
                // A null time leaves the optional empty, and writing must turn it back into null
                // for the texts to match.
                EXPECT_FALSE(m.AdRecoveredAt.has_value());
                ExpectTime(m.LastPlayAt, Utc(2024, 3, 4, 10, 31, 0));
            }),
        Case<GetGachasResponse>(
            R"({"gachaCampaigns":[{"id":33,"sk_name_key":"s34","sk_description_key":"s35","image":"s36","image_banner":"s37",)"
            R"("image_logo":"s38","start_at":"2024-03-12T10:39:00Z","end_at":"2024-03-13T10:40:00Z","gachaGroup":null},null],)"
            R"("user_gachas":[{"id":43,"user_id":44,"gacha_group_id":45,"total_play_count":46,)"
            R"("ad_recovered_at":"2024-04-20T09:47:30.1234567Z","last_play_at":"2024-03-21T10:48:00Z"},null]})",
            [](const GetGachasResponse& m) {
                ASSERT_NE(m.GachaCampaigns, nullptr);
                ASSERT_EQ(m.GachaCampaigns->size(), 2u);
                EXPECT_EQ((*m.GachaCampaigns)[1], nullptr);
                ASSERT_NE((*m.GachaCampaigns)[0], nullptr);
                EXPECT_EQ((*m.GachaCampaigns)[0]->Id, 33);
                // A null list reads as a null pointer. That is not the same as a list holding a
                // null entry, which is a real vector, as the outer list of size 2 shows.
                EXPECT_EQ((*m.GachaCampaigns)[0]->GachaGroup, nullptr);
                ASSERT_NE(m.UserGachas, nullptr);
                ASSERT_EQ(m.UserGachas->size(), 2u);
                EXPECT_EQ((*m.UserGachas)[1], nullptr);
                ASSERT_NE((*m.UserGachas)[0], nullptr);
                EXPECT_EQ((*m.UserGachas)[0]->Id, 43);
                // Only this entry's last_play_at is compared as a member; its ad_recovered_at,
                // which has a fraction and is set this time, is covered by the write-back.
                ExpectTime((*m.UserGachas)[0]->LastPlayAt, Utc(2024, 3, 21, 10, 48, 0));
            }),
        Case<PlayGachaRequest>(
            R"({"gacha_gropu_id":49})",
            [](const PlayGachaRequest& m) {
                // The member repeats the spelling of the key, and both must stay that way for the
                // request text to match.
                EXPECT_EQ(m.GachaGropuId, 49);
            }),
        Case<PlayGachaResponse>(
            R"({"user":{"user_id":51,"nickname":"s52","platform_id":53,"free_crystal":54,)"
            R"("login_at":"2024-04-28T09:55:30.1234567Z","login_days":56,"continuous_login_days":57,"tutorial_state":58,)"
            R"("tutorial_sequence":4294967355,"achievement_updated_at":null,"state":61,)"
            R"("state_changed_at":"2024-04-07T09:02:30.1234567Z","crystal":63},"gacha_items":[{"is_change":true,)"
            R"("is_new":true,"rank":67,"limit_over_count":68,"next_cost":69,"item_id":70,"item_count":71},null],)"
            R"("update_items":{"userItem":null,"userLevelItem":null,"userSkill":null,"userMusic":null}})",
            [](const PlayGachaResponse& m) {
                ASSERT_NE(m.User, nullptr);
                // The same user object holds tutorial_sequence 4294967355, which is 2^32 + 59. A
                // 32-bit member could not hold it, and the write-back would then differ.
                EXPECT_EQ(m.User->UserId, 51);
                EXPECT_EQ(m.User->Crystal, 63);
                ASSERT_NE(m.GachaItems, nullptr);
                ASSERT_EQ(m.GachaItems->size(), 2u);
                EXPECT_EQ((*m.GachaItems)[1], nullptr);
                ASSERT_NE((*m.GachaItems)[0], nullptr);
                EXPECT_EQ((*m.GachaItems)[0]->Rank, 67);
                EXPECT_EQ((*m.GachaItems)[0]->ItemCount, 71);
                // update_items is an object whose four members are null, so the pointer itself
                // must be set. Folding such an object into null would change the text.
                ASSERT_NE(m.UpdateItems, nullptr);
                EXPECT_EQ(m.UpdateItems->UserMusic, nullptr);
            }),
        Case<GachaItemObject>(
            R"({"is_change":true,"is_new":true,"rank":79,"limit_over_count":80,"next_cost":81,"item_id":82,"item_count":83})",
            [](const GachaItemObject& m) {
                // These two flags are JSON booleans and are written back as true, unlike the
                // numeric is_change of the item log further down.
                EXPECT_TRUE(m.IsChange);
                EXPECT_TRUE(m.IsNew);
                EXPECT_EQ(m.Rank, 79);
                EXPECT_EQ(m.LimitOverCount, 80);
                EXPECT_EQ(m.NextCost, 81);
                EXPECT_EQ(m.ItemId, 82);
                EXPECT_EQ(m.ItemCount, 83);
            }),
        Case<GetGachaEmissionRateRequest>(
            R"({"gacha_campaign_id":84})",
            [](const GetGachaEmissionRateRequest& m) {
                EXPECT_EQ(m.GachaCampaignId, 84);
            }),
        Case<GetGachaEmissionRateResponse>(
            R"({"category_rate":[{"item":"s86","rate":"s87"},null],"item_rate":[{"title":"s89","lotRate":null},null]})",
            [](const GetGachaEmissionRateResponse& m) {
                ASSERT_NE(m.CategoryRate, nullptr);
                ASSERT_EQ(m.CategoryRate->size(), 2u);
                EXPECT_EQ((*m.CategoryRate)[1], nullptr);
                ASSERT_NE((*m.CategoryRate)[0], nullptr);
                EXPECT_EQ((*m.CategoryRate)[0]->Item, "s86");
                // The rate is text, not a number, both here and in the single-object case below.
                EXPECT_EQ((*m.CategoryRate)[0]->Rate, "s87");
                ASSERT_NE(m.ItemRate, nullptr);
                ASSERT_EQ(m.ItemRate->size(), 2u);
                EXPECT_EQ((*m.ItemRate)[1], nullptr);
                ASSERT_NE((*m.ItemRate)[0], nullptr);
                EXPECT_EQ((*m.ItemRate)[0]->Title, "s89");
                // The entry is present but its lotRate is null; the LogRateObject case further
                // down covers the same key with a filled list.
                EXPECT_EQ((*m.ItemRate)[0]->LotRate, nullptr);
            }),
        Case<GachaRateObject>(
            R"({"item":"s91","rate":"s92"})",
            [](const GachaRateObject& m) {
                EXPECT_EQ(m.Item, "s91");
                EXPECT_EQ(m.Rate, "s92");
            }),
        Case<LogRateObject>(
            R"({"title":"s93","lotRate":[{"item":"s95","rate":"s96"},null]})",
            [](const LogRateObject& m) {
                // Title and list sit side by side in this model, and the list entries are the same
                // item and rate pairs that category_rate carries.
                EXPECT_EQ(m.Title, "s93");
                ASSERT_NE(m.LotRate, nullptr);
                ASSERT_EQ(m.LotRate->size(), 2u);
                EXPECT_EQ((*m.LotRate)[1], nullptr);
                ASSERT_NE((*m.LotRate)[0], nullptr);
                EXPECT_EQ((*m.LotRate)[0]->Item, "s95");
                EXPECT_EQ((*m.LotRate)[0]->Rate, "s96");
            }),
        Case<GetGachaLogsRequest>(
            R"({"offset":97,"limit":98})",
            [](const GetGachaLogsRequest& m) {
                EXPECT_EQ(m.Offset, 97);
                EXPECT_EQ(m.Limit, 98);
            }),
        Case<GetGachaLogsResponse>(
            R"({"count":99,"user_gacha_logs":[{"id":101,"user_id":102,"user_gacha_log_id":103,"gacha_campaigns_id":104,)"
            R"("item_id":105,"item_count":106,"item_lv":107,"is_change":108,"played_at":"s109"},null]})",
            [](const GetGachaLogsResponse& m) {
                // The count is taken as sent and has no tie to the list: 99 here stands beside a
                // list of two entries.
                EXPECT_EQ(m.Count, 99);
                ASSERT_NE(m.UserGachaLogs, nullptr);
                ASSERT_EQ(m.UserGachaLogs->size(), 2u);
                EXPECT_EQ((*m.UserGachaLogs)[1], nullptr);
                ASSERT_NE((*m.UserGachaLogs)[0], nullptr);
                EXPECT_EQ((*m.UserGachaLogs)[0]->Id, 101);
                // played_at is kept as plain text in this log, which is why a value like "s109"
                // that is no date at all can be read.
                EXPECT_EQ((*m.UserGachaLogs)[0]->PlayedAt, "s109");
            }),
        Case<UserGachaItemLog>(
            R"({"id":110,"user_id":111,"user_gacha_log_id":112,"gacha_campaigns_id":113,"item_id":114,"item_count":115,)"
            R"("item_lv":116,"is_change":117,"played_at":"s118"})",
            [](const UserGachaItemLog& m) {
                EXPECT_EQ(m.Id, 110);
                EXPECT_EQ(m.UserId, 111);
                EXPECT_EQ(m.UserGachaLogId, 112);
                EXPECT_EQ(m.GachaCampaignsId, 113);
                EXPECT_EQ(m.ItemId, 114);
                EXPECT_EQ(m.ItemCount, 115);
                EXPECT_EQ(m.ItemLv, 116);
                // is_change is a number in this model. A boolean member would hold true, and that
                // does not compare equal to 117.
                EXPECT_EQ(m.IsChange, 117);
                EXPECT_EQ(m.PlayedAt, "s118");
            }),
        Case<GachaCampaign>(
            R"({"id":119,"sk_name_key":"s120","sk_description_key":"s121","image":"s122","image_banner":"s123",)"
            R"("image_logo":"s124","start_at":"2024-04-14T09:05:30.1234567Z","end_at":null})",
            [](const GachaCampaign& m) {
                // This model has no group list, and its start and end are optional, whereas the
                // plural GachaCampaigns has the list.
                EXPECT_EQ(m.Id, 119);
                EXPECT_EQ(m.SkNameKey, "s120");
                EXPECT_EQ(m.SkDescriptionKey, "s121");
                EXPECT_EQ(m.Image, "s122");
                EXPECT_EQ(m.ImageBanner, "s123");
                EXPECT_EQ(m.ImageLogo, "s124");
                ExpectTime(m.StartAt, Utc(2024, 4, 14, 9, 5, 30, 1234567));
                // start_at is set while end_at is null, so the two optionals are shown to be
                // independent of each other.
                EXPECT_FALSE(m.EndAt.has_value());
            }),
        Case<UserGachaLog>(
            R"({"id":127,"user_id":128,"gacha_group_id":129,"played_at":"2024-03-19T10:10:00Z","payment_type":131})",
            [](const UserGachaLog& m) {
                EXPECT_EQ(m.Id, 127);
                EXPECT_EQ(m.UserId, 128);
                EXPECT_EQ(m.GachaGroupId, 129);
                // Here played_at is parsed into a time, unlike the text member of the same name in
                // UserGachaItemLog. The two types cannot be exchanged.
                ExpectTime(m.PlayedAt, Utc(2024, 3, 19, 10, 10, 0));
                EXPECT_EQ(m.PaymentType, 131);
            }),
    };
    // The loop variable is a reference, so the entries are not copied for each run.
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// Guards the key spelling from both sides: what the request writes, and what it accepts.
TEST(GachaModelsTest, DrawRequestKeepsItsMisspelledKey) {
    PlayGachaRequest request;
    request.GachaGropuId = 7;
    EXPECT_EQ(Write(request), R"({"gacha_gropu_id":7})");
    // The correctly spelled key is unknown to the model. It is skipped without an error and the
    // member keeps its default of 0, so renaming the key would go unnoticed without this check.
    EXPECT_EQ(Read<PlayGachaRequest>(R"({"gacha_group_id":7})").GachaGropuId, 0);
}

// Each text uses the underscore form of a key that the model expects in camel case. The list is
// skipped in silence and stays null, even where it has entries.
TEST(GachaModelsTest, CamelCaseListKeysOnly) {
    EXPECT_EQ(Read<GachaCampaigns>(R"({"id":3,"gacha_group":[{"id":1}]})").GachaGroup, nullptr);
    // The other list of this answer does use underscores, so the two keys of a single model follow
    // different styles.
    EXPECT_EQ(Read<GetGachasResponse>(R"({"gacha_campaigns":[{"id":1}],"user_gachas":[]})").GachaCampaigns, nullptr);
    EXPECT_EQ(Read<LogRateObject>(R"({"lot_rate":[]})").LotRate, nullptr);
}

// Values that look like dates or numbers must stay untouched as text.
TEST(GachaModelsTest, TextsStayTexts) {
    const auto log = Read<UserGachaItemLog>(R"({"played_at":"2024/03/01 10:00","is_change":1})");
    // The slashes and the missing seconds would be lost or refused if the member were turned into
    // a time, so the comparison is made on the characters as sent.
    EXPECT_EQ(log.PlayedAt, "2024/03/01 10:00");
    EXPECT_EQ(log.IsChange, 1);
    const auto rate = Read<GachaRateObject>(R"({"item":"30001","rate":"0.5"})");
    // An item such as "30001" stays a string even though it has digits alone; the receiver has to
    // convert it if a number is needed.
    EXPECT_EQ(rate.Item, "30001");
    EXPECT_EQ(rate.Rate, "0.5");
    // The strictness works the other way as well: an unquoted 0.5 is refused with a parse
    // exception and not converted to text.
    EXPECT_THROW(Read<GachaRateObject>(R"({"rate":0.5})"), Json::JsonParseException);
}

// Sets plain time members against optional ones, first with nothing set and then with shorter time
// texts.
TEST(GachaModelsTest, RequiredAndOptionalTimes) {
    // last_play_at is not optional, so an unset value is written as the zero date, with no Z at
    // its end. ad_recovered_at beside it is optional and gives null.
    EXPECT_EQ(Write(UserGacha{}), R"({"id":0,"user_id":0,"gacha_group_id":0,"total_play_count":0,)"
                                  R"("ad_recovered_at":null,"last_play_at":"0001-01-01T00:00:00"})");
    // Both times are optional in this model and give null, as do its unset texts; the id alone
    // falls back to 0.
    EXPECT_EQ(Write(GachaCampaign{}), R"({"id":0,"sk_name_key":null,"sk_description_key":null,"image":null,)"
                                      R"("image_banner":null,"image_logo":null,"start_at":null,"end_at":null})");
    const auto day = Read<GachaCampaigns>(R"({"start_at":"2024-03-01","end_at":"2024-03-01T10:00:00"})");
    // A date without a time of day is accepted and means midnight.
    ExpectTime(day.StartAt, Sys::DateTime(2024, 3, 1));
    // A text without Z is compared with a plain DateTime instead of a Utc one, because it names no
    // time zone.
    ExpectTime(day.EndAt, Sys::DateTime(2024, 3, 1, 10, 0, 0));
    // Text that is no date raises a parse exception; the member is not left at its default in
    // silence.
    EXPECT_THROW(Read<GachaCampaigns>(R"({"start_at":"yesterday"})"), Json::JsonParseException);
}

}  // namespace
