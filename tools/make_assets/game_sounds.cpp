// SPDX-License-Identifier: Zlib
// The game's sound effects, voice by voice. They are quiet (no effect peaks above half
// of full scale) so that several can sound at once without clipping, and short, so
// that a sound never outlasts the moment it belongs to.
#include "game_sounds.h"

#include "sound_files.h"

namespace {

// Notes of the jingles, in hertz.
constexpr int G3 = 196, C4 = 262, E4 = 330, G4 = 392, C5 = 523, E5 = 659, G5 = 784, C6 = 1047;

constexpr Wave Sq = Wave::Square, Noise = Wave::Noise, Metal = Wave::MetalNoise;

}  // namespace

const std::vector<SoundEffect>& GameSounds()
{
    // clang-format off
    static const std::vector<SoundEffect> sounds = {
        //                   wave   start  length  from Hz  to Hz  volume %  attack  release  duty %
        // A bomb laid: a soft, short blip that drops.
        {SoundFile::Bomb,     {{Sq,       0,     70,     700,   350,      14,      2,      60,     50}}},
        // A bomb's burst: a hiss that darkens as it dies, over a low thump.
        {SoundFile::Burst,    {{Noise,    0,    500,    9000,   500,      30,      3,     480,     50},
                               {Sq,       0,    220,     110,    40,      14,      2,     200,     50}}},
        // A mine's burst: shorter, higher and ringing like struck metal.
        {SoundFile::Mine,     {{Metal,    0,    280,   22050, 14000,      22,      1,     270,     50},
                               {Sq,       0,    150,    1760,  1320,      10,      1,     140,     25}}},
        // A crate breaking: two crunches of hiss and a dry knock.
        {SoundFile::Crate,    {{Noise,    0,     60,    6000,  2500,      24,      1,      50,     50},
                               {Noise,   50,    110,    4000,  1200,      20,      1,     100,     50},
                               {Sq,       0,     40,     220,   140,      10,      1,      30,     25}}},
        // A pick-up taken: a rising arpeggio.
        {SoundFile::PickUp,   {{Sq,       0,     60,      C5,    C5,      14,      1,      20,     25},
                               {Sq,      60,     60,      E5,    E5,      14,      1,      20,     25},
                               {Sq,     120,     60,      G5,    G5,      14,      1,      20,     25},
                               {Sq,     180,     90,      C6,    C6,      14,      1,      60,     25}}},
        // An enemy killed: two quick downward chirps and a puff.
        {SoundFile::Enemy,    {{Sq,       0,    100,     900,   300,      14,      1,      40,     25},
                               {Sq,     110,    130,     700,   200,      14,      1,      80,     25},
                               {Noise,    0,    120,    5000,  1000,      10,      1,     100,     50}}},
        // The player hit: a long falling square.
        {SoundFile::Hit,      {{Sq,       0,    400,     880,   110,      18,      2,     150,     50}}},
        // The exit reached: a short, happy tune up to the octave.
        {SoundFile::Exit,     {{Sq,       0,    100,      C5,    C5,      14,      1,      30,     50},
                               {Sq,     100,    100,      E5,    E5,      14,      1,      30,     50},
                               {Sq,     200,    100,      G5,    G5,      14,      1,      30,     50},
                               {Sq,     300,    100,      E5,    E5,      14,      1,      30,     50},
                               {Sq,     400,    250,      C6,    C6,      14,      1,     180,     50}}},
        // Game over: a slow tune falling to a low note that sags.
        {SoundFile::GameOver, {{Sq,       0,    250,      G4,    G4,      16,      2,      60,     50},
                               {Sq,     250,    250,      E4,    E4,      16,      2,      60,     50},
                               {Sq,     500,    250,      C4,    C4,      16,      2,      60,     50},
                               {Sq,     750,    550,      G3,   185,      16,      2,     450,     50}}},
    };
    // clang-format on
    return sounds;
}
