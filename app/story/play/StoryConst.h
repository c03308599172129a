#pragma once
// The story player's fixed words: the mark of a speaker's inner voice and the built-in script names of the
// stories, used when the server's story list holds no record for an id.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class StoryConst {
public:
    // Full-width capital M (U+FF2D): a speaker key holding it is shown in frame mode 1, without the mark.
    static constexpr std::string_view DelusionKeyWord = "\xEF\xBC\xAD";

    // The built-in script name of a story id (70001 to 70028); none for any other id.
    static std::optional<std::string> StoryId2ScriptName(std::int32_t storyId);
};
