/*
 * Checks the news models by reading literals, inspecting members and writing the models back to
 * the same text. Two further tests look at the edges: request ids that may be unset, and the
 * different integer widths of the id in News and NewsObject. The width matters to anyone moving an
 * id from one type to the other, since a value that fits the first can be rejected by the second.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(NewsModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // In these literals start_at and end_at take turns at being null, so each is seen both with
    // and without a value across the cases.
    const std::vector<RoundTripCase> cases{
        Case<NewsObject>(
            R"({"id":1,"target":2,"priority":3,"category":4,"title":"s5","start_at":null,)"
            R"("end_at":"2024-04-08T09:07:30.1234567Z","read_status":8,"is_force_display":9})",
            [](const NewsObject& m) {
                EXPECT_EQ(m.Id, 1);
                EXPECT_EQ(m.Target, 2);
                EXPECT_EQ(m.Priority, 3);
                EXPECT_EQ(m.Category, 4);
                EXPECT_EQ(m.Title, "s5");
                EXPECT_FALSE(m.StartAt.has_value());
                ExpectTime(m.EndAt, Utc(2024, 4, 8, 9, 7, 30, 1234567));
                EXPECT_EQ(m.ReadStatus, 8);
                // The value 9 must come back as 9, so the member has to be a number and can't be
                // narrowed to a bool.
                EXPECT_EQ(m.IsForceDisplay, 9);
            }),
        Case<News>(
            R"({"id":4294967306,"key_str":"s11","target":12,"priority":13,"category":14,"title":"s15","body":"s16",)"
            R"("state":17,"state_updated_at":"2024-03-19T10:18:00Z","template":"s19",)"
            R"("start_at":"2024-04-21T09:20:30.1234567Z","end_at":null,"is_force_display":22})",
            [](const News& m) {
                // 4294967306 is 2^32 + 10; a 32-bit member would not hold it, hence the ll suffix
                // on the expected value.
                EXPECT_EQ(m.Id, 4294967306ll);
                EXPECT_EQ(m.KeyStr, "s11");
                EXPECT_EQ(m.Target, 12);
                EXPECT_EQ(m.Priority, 13);
                EXPECT_EQ(m.Category, 14);
                EXPECT_EQ(m.Title, "s15");
                EXPECT_EQ(m.Body, "s16");
                EXPECT_EQ(m.State, 17);
                ExpectTime(m.StateUpdatedAt, Utc(2024, 3, 19, 10, 18, 0));
                EXPECT_EQ(m.Template, "s19");
                ExpectTime(m.StartAt, Utc(2024, 4, 21, 9, 20, 30, 1234567));
                EXPECT_FALSE(m.EndAt.has_value());
                EXPECT_EQ(m.IsForceDisplay, 22);
            }),
        Case<GetNewsLogoutResponse>(
            R"({"news_list":[{"id":24,"target":25,"priority":26,"category":27,"title":"s28",)"
            R"("start_at":"2024-04-02T09:29:30.1234567Z","end_at":null,"read_status":31,"is_force_display":32},null]})",
            [](const GetNewsLogoutResponse& m) {
                // The order of these checks matters: the pointer, then the size, then the entry,
                // each asserted before the next line dereferences it. A failed assertion leaves
                // the lambda at once instead of reading through null.
                ASSERT_NE(m.NewsList, nullptr);
                ASSERT_EQ(m.NewsList->size(), 2u);
                EXPECT_EQ((*m.NewsList)[1], nullptr);
                ASSERT_NE((*m.NewsList)[0], nullptr);
                EXPECT_EQ((*m.NewsList)[0]->Id, 24);
                EXPECT_EQ((*m.NewsList)[0]->IsForceDisplay, 32);
            }),
        Case<ReadNewsRequest>(
            R"({"news_id":null})",
            [](const ReadNewsRequest& m) {
                // A null id is a legal request value and reads as an empty optional, not as 0.
                EXPECT_FALSE(m.NewsId.has_value());
            }),
        Case<ReadNewsLogoutRequest>(
            R"({"news_id":34})",
            [](const ReadNewsLogoutRequest& m) {
                EXPECT_EQ(m.NewsId, 34);
            }),
        Case<ReadNewsResponse>(
            R"({"news":{"id":4294967332,"key_str":"s37","target":38,"priority":39,"category":40,"title":"s41","body":"s42",)"
            R"("state":43,"state_updated_at":"2024-03-17T10:44:00Z","template":"s45",)"
            R"("start_at":"2024-04-19T09:46:30.1234567Z","end_at":"2024-04-20T09:47:30.1234567Z","is_force_display":48}})",
            [](const ReadNewsResponse& m) {
                // The article hangs off the response as a pointer, so it has to be asserted before
                // its members are read.
                ASSERT_NE(m.News, nullptr);
                EXPECT_EQ(m.News->KeyStr, "s37");
                EXPECT_EQ(m.News->IsForceDisplay, 48);
            }),
    };
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// An unset id is written as an explicit null; the key is not dropped. Both request types use the
// same key for a set id.
TEST(NewsModelsTest, ReadRequestsWriteTheIdOrNull) {
    ReadNewsRequest request;
    request.NewsId = 7;
    EXPECT_EQ(Write(request), R"({"news_id":7})");
    EXPECT_EQ(Write(ReadNewsRequest{}), R"({"news_id":null})");
    ReadNewsLogoutRequest logout;
    logout.NewsId = 7;
    EXPECT_EQ(Write(logout), R"({"news_id":7})");
}

// The value is 2^32 + 7. News reads it whole, whereas NewsObject throws JsonParseException and
// does not wrap it round to 7.
TEST(NewsModelsTest, ArticleIdIsWiderThanTheEntryId) {
    EXPECT_EQ(Read<News>(R"({"id":4294967303})").Id, 4294967303ll);
    EXPECT_THROW(Read<NewsObject>(R"({"id":4294967303})"), Json::JsonParseException);
    EXPECT_FALSE(Read<NewsObject>(R"({"id":1,"start_at":null})").StartAt.has_value());
    // An empty object is accepted: the missing list becomes a null pointer, not an empty list.
    EXPECT_EQ(Read<GetNewsLogoutResponse>("{}").NewsList, nullptr);
}

}  // namespace
