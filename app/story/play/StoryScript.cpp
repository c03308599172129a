/*
 * Turns a script's text into a flat queue of commands in one pass, keeping the title and the first
 * picture aside. Each line is split, trimmed and then sorted by its key; nothing is reported for
 * lines that do not fit.
 */
#include "app/story/play/StoryScript.h"

#include "app/common/state/LmrConst.h"
#include "platform/core/Utf.h"

namespace {

// The pieces of a line between its first and second separator; false for a line without one.
bool SplitLine(std::string_view line, std::string_view& key, std::string_view& arg) {
    // "Anna:Hi^you:x" gives the key "Anna" and the argument "Hi^you". Without a second separator
    // the argument is the whole rest.
    const std::size_t first = line.find(LmrConst::CommandSeparator);
    if (first == std::string_view::npos) return false;
    key = line.substr(0, first);
    const std::string_view rest = line.substr(first + 1);
    arg = rest.substr(0, rest.find(LmrConst::CommandSeparator));
    return true;
}

std::string CaretsToLineFeeds(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '^') c = '\n';
    return out;
}

}  // namespace

StoryScript StoryScript::Parse(std::string_view text) {
    StoryScript script;
    std::size_t start = 0;
    // With <= a text that ends in a line feed yields one last empty line, which has no separator
    // and is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;

        std::string_view rawKey, rawArg;
        if (!SplitLine(line, rawKey, rawArg)) continue;
        std::string key = Sys::Trim(rawKey);
        std::string arg = Sys::Trim(CaretsToLineFeeds(rawArg));
        if (key == LmrConst::CmdTitle) {
            script.Title = std::move(arg);
        } else if (key == LmrConst::CmdImage) {
            // Copied, not moved, because the queued command below still needs the argument.
            if (!script.FirstImage) script.FirstImage = arg;
            script.Commands.push_back({std::move(key), std::move(arg)});
        } else if (key == LmrConst::CmdSe || key == LmrConst::CmdVoice || key == LmrConst::CmdBgm ||
                   key == LmrConst::CmdFade) {
            script.Commands.push_back({std::move(key), std::move(arg)});
        } else {
            // The name goes before the words, so the speaker is set when the line comes. ":text"
            // queues an empty name.
            script.Commands.push_back({std::string(LmrConst::CmdName), std::move(key)});
            script.Commands.push_back({std::string(LmrConst::CmdWords), std::move(arg)});
        }
    }
    return script;
}
