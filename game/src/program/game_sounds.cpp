// SPDX-License-Identifier: Zlib
#include "game_sounds.h"

#include "game_data.h"

#include <veltrix/veltrix.h>

#include <memory>

namespace {

constexpr size_t kTurnSounds = static_cast<size_t>(TurnEvent::Count);

// The files of the turn's sounds, in the order of TurnEvent.
const char* const kTurnSoundFiles[kTurnSounds] = {
    "bomb.wav", "burst.wav", "mine.wav", "crate.wav", "pickup.wav", "enemy.wav", "hit.wav",
};

// The sounds live as long as the program; the engine releases their samples when it
// shuts down, whichever of the two static objects goes first.
std::unique_ptr<Sound> turnSounds[kTurnSounds];
std::unique_ptr<Sound> exitSound;
std::unique_ptr<Sound> gameOverSound;

void Play(const std::unique_ptr<Sound>& sound)
{
    if (sound) sound->Play();
}

}  // namespace

void OpenGameSounds()
{
    if (!OpenAudio(kKeyMute)) return;
    for (size_t event = 0; event < kTurnSounds; ++event)
        turnSounds[event].reset(LoadSound(kTurnSoundFiles[event], ""));
    exitSound.reset(LoadSound("exit.wav", ""));
    gameOverSound.reset(LoadSound("gameover.wav", ""));
}

void PlayTurnSounds()
{
    const TurnEvents events = TakeTurnEvents();
    for (size_t event = 0; event < kTurnSounds; ++event)
        if (events.test(event)) Play(turnSounds[event]);
}

void PlayExitSound()
{
    Play(exitSound);
}

void PlayGameOverSound()
{
    Play(gameOverSound);
}
