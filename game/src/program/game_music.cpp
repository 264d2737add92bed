// SPDX-License-Identifier: Zlib
#include "game_music.h"

#include "demo.h"
#include "file_writes.h"
#include "sound_files.h"

#include <veltrix/veltrix.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// The last level of the first levels' track; the later levels' follows.
constexpr int kLastFirstLevel = 5;
// A level's track rises over half a second; a screen fades the music out over a
// second and a half, about as long as a player reads its words.
constexpr int kFadeInMs = 500;
constexpr int kFadeOutMs = 1500;
constexpr int kVolumeStep = 10;
// A volumes file is a few lines; more than this is no volumes file.
constexpr std::streamsize kLargestVolumesFile = 4096;

enum Track { FirstLevels, LaterLevels, DemoAndEnd, kTracks };

// The tracks live as long as the program, as the effects do; null where the file is
// missing.
std::unique_ptr<Music> tracks[kTracks];
Music* levelTrack = nullptr;  // the track a level plays, while it plays
Music* nextTrack = nullptr;   // the track that follows the fade under way
AudioChoices choices;         // the player's choice as it stands
AudioChoices kept;            // the choice as the volumes file holds it (or would)

// Whether word is a volume, 0 to 100, and which.
bool ReadPercent(const std::string& word, int& percent)
{
    if (word.empty() || word.size() > 3 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    percent = std::stoi(word);
    return percent <= 100;
}

// Hands the chosen volumes to the engine.
void ApplyVolumes()
{
    SetMusicVolume(choices.music / 100.0f);
    SetAudioVolume(choices.effects / 100.0f);
}

// The player's kept choice from the volumes file; the defaults without one, and a line
// in the log for a file that is damaged. Anything but a regular file (a pipe would
// hold the game up) is no volumes file.
AudioChoices KeptChoices()
{
    std::error_code error;
    if (!std::filesystem::exists(kVolumesFile, error)) return AudioChoices();
    std::string text(static_cast<size_t>(kLargestVolumesFile) + 1, '\0');
    const bool regular = std::filesystem::is_regular_file(kVolumesFile, error);
    if (regular) {
        std::ifstream file(kVolumesFile, std::ios::binary);
        file.read(&text[0], kLargestVolumesFile + 1);
        text.resize(static_cast<size_t>(file.gcount()));
    }
    if (!regular || text.size() > static_cast<size_t>(kLargestVolumesFile)) {
        std::printf("Error in %s: not a volumes file; the game's own volumes are used!\n", kVolumesFile);
        return AudioChoices();
    }
    std::string problem;
    const AudioChoices read = ReadAudioChoices(text, AudioChoices(), problem);
    if (!problem.empty()) std::printf("Error in %s: %s; its other lines count!\n", kVolumesFile, problem.c_str());
    return read;
}

// Writes the choice whole into the volumes file; a line in the log when it cannot,
// and the game goes on with it all the same.
void KeepChoices()
{
    kept = choices;
    const std::string text = AudioChoicesText(choices);
    const WriteStep step = WriteBesideAndRename(kVolumesFile, [&](const std::string& temporary) {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        out.close();
        return !out.fail();
    });
    if (step != WriteStep::Done) std::printf("Error writing %s: %s!\n", kVolumesFile, std::strerror(errno));
}

// A volume moved a step, held between 0 and 100.
int Stepped(int volume, int direction)
{
    return std::clamp(volume + direction * kVolumeStep, 0, 100);
}

void PlayTrack(Music* track)
{
    PlayMusic(track, true, kFadeInMs);
}

}  // namespace

AudioChoices ReadAudioChoices(const std::string& text, AudioChoices read, std::string& problem)
{
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::istringstream words(line);
        std::string name, value, more;
        if (!(words >> name) || name[0] == '#') continue;
        words >> value >> more;
        int percent = 0;
        bool good = more.empty();
        if (name == "music-volume" && good && ReadPercent(value, percent))
            read.music = percent;
        else if (name == "effects-volume" && good && ReadPercent(value, percent))
            read.effects = percent;
        else if (name == "music" && good && (value == "on" || value == "off"))
            read.musicOn = value == "on";
        else if (problem.empty())
            problem = "line " + std::to_string(number) + " is not a setting";
    }
    return read;
}

std::string AudioChoicesText(const AudioChoices& choices)
{
    return "# Krummbolt's sound, as the player set it: volumes from 0 to 100\n"
           "music-volume " + std::to_string(choices.music) + "\n"
           "effects-volume " + std::to_string(choices.effects) + "\n"
           "music " + (choices.musicOn ? "on" : "off") + "\n";
}

void OpenGameMusic()
{
    choices = kept = KeptChoices();
    SetMusicKey(kKeyMusic);
    levelTrack = nextTrack = nullptr;
    const char* const files[kTracks] = {MusicFile::FirstLevels, MusicFile::LaterLevels, MusicFile::DemoAndEnd};
    for (int track = 0; track < kTracks; ++track) {
        // A folder without a track (one made before the game had music) plays without it.
        std::error_code error;
        const bool there = std::filesystem::exists(files[track], error);
        tracks[track].reset(there ? LoadMusic(files[track], "") : nullptr);
        if (!there) std::printf("No music file %s: the game plays on without it\n", files[track]);
    }
    ApplyVolumes();
    SetMusicMuted(!choices.musicOn);
}

void PlayLevelMusic(int level)
{
    const Track track = DemoRunning() ? DemoAndEnd : level <= kLastFirstLevel ? FirstLevels : LaterLevels;
    Music* music = tracks[track].get();
    nextTrack = nullptr;
    if (music && music == levelTrack) return;  // a fresh start of the level keeps its music
    levelTrack = music;
    PlayTrack(music);
}

void FadeOutLevelMusic()
{
    StopMusic(kFadeOutMs);
    levelTrack = nextTrack = nullptr;
}

void FadeToEndMusic()
{
    FadeOutLevelMusic();
    nextTrack = tracks[DemoAndEnd].get();
}

void FollowGameMusic()
{
    if (nextTrack && !MusicPlaying()) {
        PlayTrack(nextTrack);
        nextTrack = nullptr;
    }
    choices.musicOn = !MusicMuted();
    if (!(choices == kept)) KeepChoices();
}

bool TakeVolumeKey(int key)
{
    if (key == kKeyMusicDown || key == kKeyMusicUp || key == kKeyMusicUpUnshifted)
        choices.music = Stepped(choices.music, key == kKeyMusicDown ? -1 : 1);
    else if (key == kKeyEffectsDown || key == kKeyEffectsDownShifted || key == kKeyEffectsUp ||
             key == kKeyEffectsUpShifted)
        choices.effects =
            Stepped(choices.effects, key == kKeyEffectsDown || key == kKeyEffectsDownShifted ? -1 : 1);
    else
        return false;
    ApplyVolumes();
    return true;
}

void SetPlayersVolumes(int music, int effects)
{
    choices.music = std::clamp(music, 0, 100);
    choices.effects = std::clamp(effects, 0, 100);
    ApplyVolumes();
}
