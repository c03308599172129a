#pragma once
// The story script format, read line by line:
//   key:argument
// Lines end at a line feed; a line without ':' is skipped, and only the text up to a second ':' belongs to the
// argument (the rest of the line is dropped). The key is trimmed of Unicode white space (the ideographic space
// included); in the argument every '^' becomes a line feed before it is trimmed the same way, so a carriage
// return before the line feed and a '^' at either end leave nothing behind.
//
// Keys: "タイトル" sets the story's title at once (the last one wins) and queues nothing; "画像", "効果音",
// "ボイス", "BGM" and "フェード" queue their own command with the argument. Any other key is a speaker: it
// queues ("名前", key) and then ("セリフ", argument); "名前" and "セリフ" are words of the queue only, so a key
// "名前" is a speaker of that name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StoryCommand {
    std::string Word;
    std::string Arg;
    friend bool operator==(const StoryCommand&, const StoryCommand&) = default;
};

struct StoryScript {
    std::vector<StoryCommand> Commands;
    // The argument of the last title line; none without one.
    std::optional<std::string> Title;
    // The argument of the first picture line, shown before the story is revealed; none without one.
    std::optional<std::string> FirstImage;

    static StoryScript Parse(std::string_view text);
};
