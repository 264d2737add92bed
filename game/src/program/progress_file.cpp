// SPDX-License-Identifier: Zlib
#include "progress_file.h"

#include "file_writes.h"
#include "level_generator.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

const char* const kProgressFile = "progress.txt";

namespace {

// The first line names the file and its version; a later version may add lines of
// its own, which this one would take for damage, so it reads the version first.
const char* const kHeading = "krummbolt progress";
constexpr int kVersion = 1;
// No progress file of this version comes near this size; a larger one is damaged.
constexpr std::streamsize kLargestFile = 1 << 20;
// Tried this many names when setting a damaged file aside.
constexpr int kAsideNames = 100;

// The words of a line, split at single spaces.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    std::istringstream stream(line);
    while (std::getline(stream, word, ' ')) words.push_back(word);
    return words;
}

// The whole word as a number of at least least; false for anything else.
bool ReadNumber(const std::string& word, int least, int& number)
{
    const char* end = word.data() + word.size();
    auto [last, error] = std::from_chars(word.data(), end, number);
    return error == std::errc() && last == end && !word.empty() && number >= least;
}

// Whether the word is a day as the file writes it: "YYYY-MM-DD" of a real day.
bool IsDay(const std::string& word)
{
    Date date;
    return ParseDate(word, date) && DateText(date) == word;
}

// Reads the "time F points P" of a line's best, from its third word on.
bool ReadBest(const std::vector<std::string>& words, LevelBest& best)
{
    return words.size() == 6 && words[2] == "time" && words[4] == "points" && ReadNumber(words[3], 1, best.frames) &&
           ReadNumber(words[5], 0, best.points);
}

// Reads one line after the heading into progress; false when it is not understood,
// or when it gives a second best of one level or day.
bool ReadLine(const std::vector<std::string>& words, Progress& progress)
{
    if (words.size() == 2 && words[0] == "highest") return ReadNumber(words[1], 1, progress.highestLevel);
    if (words.size() == 2 && words[0] == "endless") return ReadNumber(words[1], 1, progress.longestRun);
    LevelBest best;
    if (!ReadBest(words, best)) return false;
    int level = 0;
    if (words[0] == "level" && ReadNumber(words[1], 1, level)) return progress.best.emplace(level, best).second;
    if (words[0] == "daily" && IsDay(words[1])) return progress.dailyBest.emplace(words[1], best).second;
    return false;
}

// Notes a finished run in a map of bests; true when its time is the best (a first
// time included).
template <typename Key>
bool NoteFinished(std::map<Key, LevelBest>& bests, const Key& key, int frames, int points)
{
    auto [entry, first] = bests.try_emplace(key, LevelBest{frames, points});
    LevelBest& best = entry->second;
    const bool fastest = first || frames < best.frames;
    best.frames = std::min(best.frames, frames);
    best.points = std::max(best.points, points);
    return fastest;
}

// The version the heading names; 0 when the line is no heading.
int HeadingVersion(const std::string& line)
{
    const std::string heading = std::string(kHeading) + " ";
    int version = 0;
    if (line.compare(0, heading.size(), heading) != 0) return 0;
    return ReadNumber(line.substr(heading.size()), 1, version) ? version : 0;
}

// Renames a damaged file out of the way under a name nothing bears yet; that name, or
// empty when none could be had.
std::string SetAside(const std::string& path)
{
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::string aside = path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        struct stat taken;
        if (lstat(aside.c_str(), &taken) == 0) continue;
        return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : "";
    }
    return "";
}

// Reads the whole file at path into text; false when it is larger than any progress
// file or cannot be read.
bool ReadWhole(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes(kLargestFile + 1);
    file.read(bytes.data(), kLargestFile + 1);
    if (file.bad() || file.gcount() > kLargestFile) return false;
    text.assign(bytes.data(), static_cast<size_t>(file.gcount()));
    return true;
}

// A damaged file: logged, and set aside so that a new one can take its place.
LoadedProgress Damaged(const std::string& path, const std::string& why)
{
    const std::string aside = SetAside(path);
    if (aside.empty()) {
        std::printf("Error in progress file %s: %s; it cannot be set aside (%s), so progress is not saved!\n",
                    path.c_str(), why.c_str(), std::strerror(errno));
        return {Progress(), false};
    }
    std::printf("Error in progress file %s: %s; set aside as %s!\n", path.c_str(), why.c_str(), aside.c_str());
    return {};
}

}  // namespace

bool Progress::operator==(const Progress& other) const
{
    auto sameBest = [](const auto& a, const auto& b) {
        return a.first == b.first && a.second.frames == b.second.frames && a.second.points == b.second.points;
    };
    return highestLevel == other.highestLevel && longestRun == other.longestRun &&
           std::equal(best.begin(), best.end(), other.best.begin(), other.best.end(), sameBest) &&
           std::equal(dailyBest.begin(), dailyBest.end(), other.dailyBest.begin(), other.dailyBest.end(), sameBest);
}

std::string FormatProgress(const Progress& progress)
{
    std::ostringstream text;
    text << kHeading << " " << kVersion << "\n";
    text << "highest " << progress.highestLevel << "\n";
    for (const auto& [level, best] : progress.best)
        text << "level " << level << " time " << best.frames << " points " << best.points << "\n";
    for (const auto& [day, best] : progress.dailyBest)
        text << "daily " << day << " time " << best.frames << " points " << best.points << "\n";
    if (progress.longestRun > 0) text << "endless " << progress.longestRun << "\n";
    return text.str();
}

ProgressText ParseProgress(const std::string& text, Progress& progress, int* line)
{
    progress = Progress();
    std::istringstream stream(text);
    std::string current;
    int number = 1;
    auto fail = [&](ProgressText why) {
        progress = Progress();
        if (line) *line = number;
        return why;
    };
    // Every line ends in a line feed: a file without its last one was cut short.
    if (text.empty() || text.back() != '\n') {
        number = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        return fail(ProgressText::Damaged);
    }
    std::getline(stream, current);
    const int version = HeadingVersion(current);
    if (version > kVersion) return fail(ProgressText::Newer);
    if (version != kVersion) return fail(ProgressText::Damaged);
    while (++number, std::getline(stream, current))
        if (!ReadLine(Words(current), progress)) return fail(ProgressText::Damaged);
    return ProgressText::Read;
}

LoadedProgress LoadProgress(const std::string& path)
{
    struct stat file;
    if (lstat(path.c_str(), &file) != 0 && errno == ENOENT) return {};
    if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
        std::printf("Error reading progress file %s: not a file that can be read; progress is not saved!\n",
                    path.c_str());
        return {Progress(), false};
    }
    std::string text;
    if (!ReadWhole(path, text)) return Damaged(path, "it cannot be read whole");
    LoadedProgress loaded;
    int line = 0;
    switch (ParseProgress(text, loaded.progress, &line)) {
    case ProgressText::Read: return loaded;
    case ProgressText::Newer:
        std::printf("Error reading progress file %s: written by a newer version; it is left as it is and "
                    "progress is not saved!\n",
                    path.c_str());
        return {Progress(), false};
    case ProgressText::Damaged: break;
    }
    return Damaged(path, "line " + std::to_string(line) + " is not understood");
}

bool SaveProgress(const std::string& path, const Progress& progress)
{
    const std::string text = FormatProgress(progress);
    auto fill = [&text](const std::string& temporary) {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        return !file.fail();
    };
    if (WriteBesideAndRename(path, fill) == WriteStep::Done) return true;
    std::printf("Error saving progress file %s: %s!\n", path.c_str(), std::strerror(errno));
    return false;
}

bool NoteLevelFinished(Progress& progress, int level, int frames, int points)
{
    return NoteFinished(progress.best, level, frames, points);
}

bool NoteDayFinished(Progress& progress, const std::string& day, int frames, int points)
{
    return NoteFinished(progress.dailyBest, day, frames, points);
}

void NoteLevelReached(Progress& progress, int level)
{
    progress.highestLevel = std::max(progress.highestLevel, level);
}

void NoteRunLength(Progress& progress, int levels)
{
    progress.longestRun = std::max(progress.longestRun, levels);
}
