/*
 * Checks the JSON mapping of the story models by reading full literals, inspecting the members and
 * writing them back, then tests the edges separately. Those are a request without an id, a key
 * whose spelling departs from the others, and a response with a member that the JSON layer cannot
 * handle. That last model is absent from the round-trip table because both writing it and reading
 * its key throw.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(StoryModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // View time and start time take turns being null in the two story literals, so both the empty
    // and the filled form pass through the round trip.
    const std::vector<RoundTripCase> cases{
        Case<Story>(
            R"({"id":1,"title_key":"s2","story_image":"s3","condition_key":"s4","start_at":"2024-04-06T09:05:30.1234567Z",)"
            R"("view_at":null,"end_at":"2024-04-08T09:07:30.1234567Z","is_browsed":true,"is_new":true})",
            [](const Story& m) {
                EXPECT_EQ(m.Id, 1);
                EXPECT_EQ(m.TitleKey, "s2");
                EXPECT_EQ(m.StoryImage, "s3");
                EXPECT_EQ(m.ConditionKey, "s4");
                // The last argument counts units of 100 nanoseconds: .1234567 seconds is 1234567
                // of them. Rounding to milliseconds would fail here.
                ExpectTime(m.StartAt, Utc(2024, 4, 6, 9, 5, 30, 1234567));
                EXPECT_FALSE(m.ViewAt.has_value());
                ExpectTime(m.EndAt, Utc(2024, 4, 8, 9, 7, 30, 1234567));
                EXPECT_TRUE(m.IsBrowsed);
                EXPECT_TRUE(m.IsNew);
            }),
        Case<GetStoryListResponse>(
            R"({"story_list":[{"id":11,"title_key":"s12","story_image":"s13","condition_key":"s14","start_at":null,)"
            R"("view_at":"2024-04-17T09:16:30.1234567Z","end_at":"2024-04-18T09:17:30.1234567Z","is_browsed":true,)"
            R"("is_new":true},null]})",
            [](const GetStoryListResponse& m) {
                ASSERT_NE(m.StoryList, nullptr);
                ASSERT_EQ(m.StoryList->size(), 2u);
                EXPECT_EQ((*m.StoryList)[1], nullptr);
                ASSERT_NE((*m.StoryList)[0], nullptr);
                EXPECT_EQ((*m.StoryList)[0]->Id, 11);
                EXPECT_TRUE((*m.StoryList)[0]->IsNew);
            }),
        Case<ReadStoryApprovalRequest>(
            R"({"story_id":20})",
            [](const ReadStoryApprovalRequest& m) {
                EXPECT_EQ(m.StoryId, 20);
            }),
        Case<ReadStoryApprovalResponse>(
            R"({"isApproval":true})",
            [](const ReadStoryApprovalResponse& m) {
                // Using true matters, because an unmatched key leaves this member false and a
                // literal with false would pass without being read.
                EXPECT_TRUE(m.IsApproval);
            }),
        Case<BrowsedStoryRequest>(
            R"({"story_id":22})",
            [](const BrowsedStoryRequest& m) {
                EXPECT_EQ(m.StoryId, 22);
            }),
    };
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// The story id is optional: once set it is written as a plain number, and an untouched request
// sends an explicit null, not 0 and not a missing key.
TEST(StoryModelsTest, RequestsWriteTheStoryIdOrNull) {
    ReadStoryApprovalRequest approval;
    approval.StoryId = 70001;
    EXPECT_EQ(Write(approval), R"({"story_id":70001})");
    EXPECT_EQ(Write(BrowsedStoryRequest{}), R"({"story_id":null})");
}

// This key is camel case while the others in the family use underscores. The underscore spelling
// is ignored without an error and leaves false, so a renamed key would look like a refusal.
TEST(StoryModelsTest, ApprovalKeyIsMatchedExactly) {
    EXPECT_TRUE(Read<ReadStoryApprovalResponse>(R"({"isApproval":true})").IsApproval);
    EXPECT_FALSE(Read<ReadStoryApprovalResponse>(R"({"is_approval":true})").IsApproval);
    EXPECT_FALSE(Read<Story>(R"({"id":70001})").ViewAt.has_value());
}

// The formatter is looked up as soon as the member has to be written or its key is met, so even an
// empty member or a null value throws. A text without that key never reaches the lookup and reads
// normally.
TEST(StoryModelsTest, UntypedMemberHasNoFormatter) {
    EXPECT_THROW(Write(BrowsedStoryResponse{}), Json::FormatterNotRegisteredException);
    EXPECT_THROW(Read<BrowsedStoryResponse>(R"({"release_music":[60001]})"), Json::FormatterNotRegisteredException);
    EXPECT_THROW(Read<BrowsedStoryResponse>(R"({"release_music":null})"), Json::FormatterNotRegisteredException);
    // The unknown key is skipped, which shows that the model itself can be read and only
    // release_music cannot.
    EXPECT_FALSE(Read<BrowsedStoryResponse>(R"({"other":1})").ReleaseMusic.has_value());
}

}  // namespace
