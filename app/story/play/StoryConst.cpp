/*
 * Finds a built-in script name by the id's distance from the first id, so the order of the table
 * is part of the mapping.
 */
#include "app/story/play/StoryConst.h"

#include <array>

std::optional<std::string> StoryConst::StoryId2ScriptName(std::int32_t storyId) {
    static constexpr std::int32_t FirstId = 70001;
    static constexpr std::array<std::string_view, 28> names{
        "story001a", "story001b", "story002a", "story002b", "story003a", "story003b", "story004a",
        "story004b", "story005a", "story005b", "story006a", "story006b", "story007a", "story007b",
        "story008a", "story008b", "story009a", "story009b", "story010a", "story010b", "story011f",
        "story012a", "story012b", "story013f", "story014a", "story014b", "story015a", "story015b"};
    if (storyId < FirstId || storyId >= FirstId + static_cast<std::int32_t>(names.size())) return std::nullopt;
    // Id 70003 gives index 2, "story002a"; 70021 gives index 20, "story011f".
    return std::string(names[static_cast<std::size_t>(storyId - FirstId)]);
}
