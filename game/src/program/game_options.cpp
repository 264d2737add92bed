// SPDX-License-Identifier: Zlib
#include "game_options.h"

#include <charconv>

namespace {

// A level number as a player types it: digits only, 1 or more.
bool ReadLevel(const std::string& text, int& level)
{
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, level);
    // from_chars takes a minus sign and stops at the first character that is no digit, so "-3"
    // fails the last test and "12x" fails last == end.
    return !text.empty() && error == std::errc() && last == end && level >= 1;
}

}  // namespace

GameOptions ParseGameOptions(int argc, const char* const* argv)
{
    GameOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--demo") {
            options.demo = true;
        } else if (argument == "--level") {
            if (i + 1 >= argc || !ReadLevel(argv[i + 1], options.level))
                options.error = "--level needs the number of a level, 1 or more";
            // The value is stepped over even when it is refused, so in "--level --demo" the demo
            // stays off.
            ++i;
        } else if (argument == "--play") {
            options.play = i + 1 < argc ? argv[++i] : "";
        } else if (argument == "--edit") {
            const bool levelFollows = i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0;
            // The outer optional is set either way and says the editor was asked for; an empty
            // inner one means no level followed.
            options.edit = levelFollows ? std::optional<std::string>(argv[++i]) : std::nullopt;
        }
    }
    return options;
}
