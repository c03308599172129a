/*
 * Checks the JSON mapping of the music models: complete literals go through a read, a member check
 * and a write, and a second test covers the strict type of the repeat flag, an empty object and a
 * request built in code. The nested music record is tested alone first and then inside the
 * responses that carry it, singly or in a list.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(SongModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // Values rise from case to case, so a mix-up of two integer keys shows as a wrong number.
    const std::vector<RoundTripCase> cases{
        Case<UserMusic>(
            R"({"id":1,"user_id":2,"music_id":3,"is_repeat":4})",
            [](const UserMusic& m) {
                EXPECT_EQ(m.Id, 1);
                EXPECT_EQ(m.UserId, 2);
                EXPECT_EQ(m.MusicId, 3);
                EXPECT_EQ(m.IsRepeat, 4);
            }),
        Case<StartDownloadRequest>(
            R"({"music_id":5})",
            [](const StartDownloadRequest& m) {
                EXPECT_EQ(m.MusicId, 5);
            }),
        Case<EndDownloadRequest>(
            R"({"music_id":6})",
            [](const EndDownloadRequest& m) {
                EXPECT_EQ(m.MusicId, 6);
            }),
        Case<StartDownloadResponse>(
            R"({"user_music":{"id":8,"user_id":9,"music_id":10,"is_repeat":11}})",
            [](const StartDownloadResponse& m) {
                // The single record is held by pointer, so it must be checked before its members
                // are read.
                ASSERT_NE(m.UserMusic, nullptr);
                EXPECT_EQ(m.UserMusic->Id, 8);
                EXPECT_EQ(m.UserMusic->IsRepeat, 11);
            }),
        Case<GetUserMusicsResponse>(
            R"({"user_musics":[{"id":13,"user_id":14,"music_id":15,"is_repeat":16},null]})",
            [](const GetUserMusicsResponse& m) {
                ASSERT_NE(m.UserMusics, nullptr);
                ASSERT_EQ(m.UserMusics->size(), 2u);
                // The null entry keeps its place in the list, giving a size of 2 with one usable
                // record.
                EXPECT_EQ((*m.UserMusics)[1], nullptr);
                ASSERT_NE((*m.UserMusics)[0], nullptr);
                EXPECT_EQ((*m.UserMusics)[0]->Id, 13);
                EXPECT_EQ((*m.UserMusics)[0]->IsRepeat, 16);
            }),
    };
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// The flag is carried as a number in both directions. A JSON true is rejected with a parse
// exception and is not converted to 1, so changing the member to bool would break the format.
TEST(SongModelsTest, RepeatFlagIsAnInteger) {
    EXPECT_EQ(Read<UserMusic>(R"({"is_repeat":1})").IsRepeat, 1);
    EXPECT_THROW(Read<UserMusic>(R"({"is_repeat":true})"), Json::JsonParseException);
    // An empty object is valid input: the missing record leaves a null pointer and does not throw.
    EXPECT_EQ(Read<StartDownloadResponse>("{}").UserMusic, nullptr);
    StartDownloadRequest request;
    request.MusicId = 60002;
    EXPECT_EQ(Write(request), R"({"music_id":60002})");
}

}  // namespace
