// SPDX-License-Identifier: Zlib
// The game's sound and music files, which make_assets writes, the build stages beside
// the game and the game loads from its working folder. This is their one list: the
// build reads the names from here too.
#ifndef KRUMMBOLT_SOUND_FILES_H
#define KRUMMBOLT_SOUND_FILES_H

#include <array>
#include <cstddef>

namespace SoundFile {
// One for each event of a turn a player should hear, in the order of TurnEvent.
constexpr const char* Bomb = "bomb.wav";
constexpr const char* Burst = "burst.wav";
constexpr const char* Mine = "mine.wav";
constexpr const char* Crate = "crate.wav";
constexpr const char* PickUp = "pickup.wav";
constexpr const char* Enemy = "enemy.wav";
constexpr const char* Hit = "hit.wav";
// The exit reached, and the game over.
constexpr const char* Exit = "exit.wav";
constexpr const char* GameOver = "gameover.wav";
}  // namespace SoundFile

// The sounds of a turn's events, in the order of TurnEvent.
constexpr std::array<const char*, 7> kTurnSoundFiles = {
    SoundFile::Bomb, SoundFile::Burst, SoundFile::Mine, SoundFile::Crate,
    SoundFile::PickUp, SoundFile::Enemy, SoundFile::Hit,
};

// The music, one track a stage of the game; make_assets writes each from the score of
// the same name in assets/music (music1.txt for music1.ogg).
namespace MusicFile {
constexpr const char* FirstLevels = "music1.ogg";
constexpr const char* LaterLevels = "music2.ogg";
constexpr const char* DemoAndEnd = "music3.ogg";
}  // namespace MusicFile

constexpr std::array<const char*, 3> kMusicFiles = {
    MusicFile::FirstLevels, MusicFile::LaterLevels, MusicFile::DemoAndEnd,
};

#endif
