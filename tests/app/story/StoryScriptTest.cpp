// The story script format: what a script queues, and the title and first picture it sets before the reveal.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/story/play/StoryScript.h"

// How a failing comparison prints a command.
inline void PrintTo(const StoryCommand& c, std::ostream* os) { *os << "(" << c.Word << ", " << c.Arg << ")"; }

namespace {

using Commands = std::vector<StoryCommand>;

// Name and Words build the two expected halves of a speaker line, so "Lumora:やあ" is written as
// Name("Lumora"), Words("やあ").
StoryCommand Name(std::string key) { return {"名前", std::move(key)}; }
StoryCommand Words(std::string text) { return {"セリフ", std::move(text)}; }

// One row of the table: the text in what is printed only when the comparison fails, and commands
// is the whole expected queue, in order.
struct ParseCase {
    const char* what;
    std::string script;
    Commands commands;
};

class StoryScriptParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StoryScriptParse, QueuesTheCommandsOfTheScript) {
    const ParseCase& c = GetParam();
    // Whole vectors are compared, so a missing, extra or reordered command fails the row. Title
    // and FirstImage are not looked at here; the tests below cover them.
    EXPECT_EQ(StoryScript::Parse(c.script).Commands, c.commands) << c.what;
}

// A reserved word before the ':' queues one command (a title none), while another key counts as a
// speaker and queues two. The argument ends at the next ':', so "集合は17:30だよ:ね" keeps "集合は17". '^'
// turns into a line feed before trimming, which is why one at either end vanishes and one in the
// middle stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryScriptParse,
    ::testing::Values(
        ParseCase{"a speaker line: the key as the name, then the line", "Lumora:こんにちは", {Name("Lumora"), Words("こんにちは")}},
        ParseCase{"'^' becomes a line feed", "Lumora:一行目^二行目^三行目", {Name("Lumora"), Words("一行目\n二行目\n三行目")}},
        ParseCase{"a '^' at either end leaves nothing once trimmed", "Lumora:^まんなか^", {Name("Lumora"), Words("まんなか")}},
        ParseCase{"\"Ｍ\" before a name stays in the queued key", "ＭLumora:（心の声）", {Name("ＭLumora"), Words("（心の声）")}},
        ParseCase{"\"Ｍ\" alone is a key of its own", "Ｍ:ナレーション", {Name("Ｍ"), Words("ナレーション")}},
        ParseCase{"only the text up to a second ':' is kept", "Lumora:集合は17:30だよ:ね", {Name("Lumora"), Words("集合は17")}},
        ParseCase{"CRLF line ends and U+3000 around the key leave no trace",
                  "　Lumora　:おはよう\r\n\tＭ :ふう\r\n", {Name("Lumora"), Words("おはよう"), Name("Ｍ"), Words("ふう")}},
        ParseCase{"the fade words queue the argument as it stands", "フェード:アウト\nフェード:イン\nフェード:",
                  {{"フェード", "アウト"}, {"フェード", "イン"}, {"フェード", ""}}},
        ParseCase{"sound and picture lines queue their own word",
                  "効果音:SE_ok001\nボイス:001_System\nBGM:BGM001\n画像:Story/bg_sky",
                  {{"効果音", "SE_ok001"}, {"ボイス", "001_System"}, {"BGM", "BGM001"}, {"画像", "Story/bg_sky"}}},
        ParseCase{"an empty speaker argument still queues the line", "Lumora:", {Name("Lumora"), Words("")}},
        ParseCase{"lines without ':' and a full-width colon are skipped",
                  "ただの文\n\nLumora：全角\n\r\nLumora:残る", {Name("Lumora"), Words("残る")}},
        ParseCase{"a key \"名前\" is a speaker of that name, \"セリフ\" too", "名前:誰？\nセリフ:わたし",
                  {Name("名前"), Words("誰？"), Name("セリフ"), Words("わたし")}},
        ParseCase{"an empty key is a speaker without a name", ":だれかの声", {Name(""), Words("だれかの声")}},
        ParseCase{"a title line queues nothing", "タイトル:はじまり", {}},
        ParseCase{"an empty script queues nothing", "", {}}));

// The two fields follow opposite rules: a later title overwrites an earlier one, while the first
// picture is held. The second picture is still queued as a command, and both titles leave the
// queue untouched. The title is trimmed too: "星空ステージ " loses its trailing space.
TEST(StoryScriptTest, TheLastTitleWinsWhereverItStandsAndTheFirstPictureIsKept) {
    const StoryScript script = StoryScript::Parse(
        "画像:Story/bg_sky\nLumora:やあ\nタイトル:　仮の題\n画像:Story/bg_stage\nタイトル:星空ステージ \nLumora:またね");
    // ASSERT ends the test here, because dereferencing an empty optional on the next line would be
    // undefined.
    ASSERT_TRUE(script.Title.has_value());
    EXPECT_EQ(*script.Title, "星空ステージ");
    ASSERT_TRUE(script.FirstImage.has_value());
    EXPECT_EQ(*script.FirstImage, "Story/bg_sky");
    EXPECT_EQ(script.Commands, (Commands{{"画像", "Story/bg_sky"}, Name("Lumora"), Words("やあ"),
                                         {"画像", "Story/bg_stage"}, Name("Lumora"), Words("またね")}));

    // Without such lines both fields stay unset, which a caller can tell apart from an empty text.
    const StoryScript plain = StoryScript::Parse("Lumora:やあ");
    EXPECT_FALSE(plain.Title.has_value());
    EXPECT_FALSE(plain.FirstImage.has_value());
}

TEST(StoryScriptTest, TheSampleScriptUsesEveryWord) {
    // Binary mode hands Parse the bytes as they are stored, with no line-end translation by the
    // platform.
    std::ifstream in(std::string(CLIENT_BINARY_DIR) + "/streaming/Resources/story001a.txt", std::ios::binary);
    ASSERT_TRUE(in) << "the built-in sample script";
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const StoryScript script = StoryScript::Parse(text);
    EXPECT_EQ(script.Title, std::optional<std::string>("はじまりの日"));
    // The set drops order and repeats, leaving only which words occur. Equality checks both ways:
    // an absent word fails, and so does an eighth. "タイトル" is not among them since it queues
    // nothing; the title check above covers it.
    std::set<std::string> words;
    for (const auto& c : script.Commands) words.insert(c.Word);
    EXPECT_EQ(words, (std::set<std::string>{"画像", "名前", "セリフ", "効果音", "ボイス", "BGM", "フェード"}));
}

}  // namespace
