// SPDX-License-Identifier: Zlib
// The game's music: a track for the first levels, one for the later ones, and one for
// the demo and the end of the game, which the next-level and game-over screens fade
// to. The player turns the music alone off and on with "n" ("m" silences everything)
// and sets the music's and the effects' volumes apart with keys; the choice is kept in
// "volumes.txt" in the player's folder, written only once the player makes one.
#ifndef KRUMMBOLT_GAME_MUSIC_H
#define KRUMMBOLT_GAME_MUSIC_H

#include <string>

// The key that turns the music alone off and on.
constexpr int kKeyMusic = 'n';
// The keys that lower and raise the music's volume ("=" is "+" without Shift), and the
// effects' ("<" and ">" are "," and "." with Shift).
constexpr int kKeyMusicDown = '-', kKeyMusicUp = '+', kKeyMusicUpUnshifted = '=';
constexpr int kKeyEffectsDown = ',', kKeyEffectsUp = '.', kKeyEffectsDownShifted = '<', kKeyEffectsUpShifted = '>';

// The file that keeps the player's volumes, in the folder the game runs in.
constexpr const char* kVolumesFile = "volumes.txt";

// The player's choice: volumes in percent, and whether the music plays.
struct AudioChoices {
    int music = 70;
    int effects = 100;
    bool musicOn = true;

    bool operator==(const AudioChoices& other) const
    {
        return music == other.music && effects == other.effects && musicOn == other.musicOn;
    }
};

// The choice a volumes file's text holds; what it lacks or holds badly stays as in
// `choices`, and `problem` says what was wrong ("" when nothing was).
AudioChoices ReadAudioChoices(const std::string& text, AudioChoices choices, std::string& problem);
// The text of a volumes file that holds choices.
std::string AudioChoicesText(const AudioChoices& choices);

// Names the music key, loads the tracks found in the working folder (a missing one is
// a line in the log, and silence where it would play) and applies the player's kept
// choice. Called once audio is open.
void OpenGameMusic();

// Starts the track of the level about to be played, unless it plays already.
void PlayLevelMusic(int level);
// The next-level screen: the music fades out.
void FadeOutLevelMusic();
// The game-over screen: the music fades out, and the end's track follows.
void FadeToEndMusic();
// Once a frame: starts the track that follows a fade once the fade is over, and keeps
// the player's choice in its file when it has changed.
void FollowGameMusic();

// Acts on a volume key: true when key was one (it then changes nothing else).
bool TakeVolumeKey(int key);

// Sets both volumes, in percent, as the web page's sliders do; kept in the volumes file
// with the next frame.
void SetPlayersVolumes(int music, int effects);

#endif
