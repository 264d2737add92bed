// SPDX-License-Identifier: Zlib
// The sound module, heard through SDL's disk audio driver: what a program plays reaches
// the output at once and at its level, the player's mute key and VELTRIX_AUDIO=0
// silence it, and a machine without a device, a bad sound file or a program that never
// opens audio costs nothing but a log line.
#include "disk_audio.h"
#include "test_support.h"

#include <fstream>
#include <memory>

namespace {

using namespace testing_support;

constexpr int kLevel = 1000;
constexpr int kSoundMillis = 60;

// Lines of the log that begin with "Error".
int ErrorLines()
{
    int count = 0;
    for (const std::string& line : SplitLines(ReadLog()))
        if (line.rfind("Error", 0) == 0) ++count;
    return count;
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseDiskAudio();
        UseDummyVideo();
        WriteLevelWav("tone.wav", kSoundMillis, kLevel);
    }

    // Opens the window, audio with "m" as the mute key, and the tone.
    void OpenWithTone()
    {
        ASSERT_TRUE(engine.Init(320, 240, 32, 0, Renderer::Software));
        ASSERT_TRUE(OpenAudio('m'));
        tone.reset(LoadSound("tone.wav", ""));
        ASSERT_TRUE(tone->IsOk());
        RunFramesFor(engine, 100);  // the device is writing steadily
    }

    // Plays the tone now and listens for a while: the output from the moment of Play.
    std::vector<int> PlayAndListen(float volume = 1.0f)
    {
        const long before = AudioFramesWritten();
        tone->Play(volume);
        RunFramesFor(engine, 250);
        return AudioFrom(before);
    }

    Engine engine;
    std::unique_ptr<Sound> tone;
};

TEST_F(SoundTest, APlayedSoundIsInTheOutputWithin50MillisecondsAtItsLevel)
{
    OpenWithTone();
    const std::vector<int> heard = PlayAndListen();
    const long start = FirstSound(heard);
    ASSERT_GE(start, 0) << "no sound in the output";
    EXPECT_LE(start, 50 * kAudioFramesPerMilli) << "the sound began " << start / kAudioFramesPerMilli << " ms late";
    EXPECT_EQ(PeakOf(heard, start, kSoundMillis * kAudioFramesPerMilli), kLevel);

    const std::vector<int> half = PlayAndListen(0.5f);
    EXPECT_EQ(PeakOf(half, 0, static_cast<long>(half.size())), kLevel / 2);
    SetAudioVolume(0.5f);  // the program's volume scales every sound's own
    const std::vector<int> quarter = PlayAndListen(0.5f);
    EXPECT_EQ(PeakOf(quarter, 0, static_cast<long>(quarter.size())), kLevel / 4);
    EXPECT_TRUE(Contains(ReadLog(), "Opening audio OK\nOpening sound: tone.wav OK\n"));
}

TEST_F(SoundTest, TheMuteKeySilencesAndIsNoKeyForTheProgram)
{
    OpenWithTone();
    PushKey(SDLK_m, 'm');
    engine.Update();
    EXPECT_EQ(engine.KeyPressed(), KeyNone);
    EXPECT_TRUE(AudioMuted());
    EXPECT_EQ(FirstSound(PlayAndListen()), -1) << "muted, yet the sound played";

    PushKey(SDLK_m, 'm');
    engine.Update();
    EXPECT_FALSE(AudioMuted());
    EXPECT_GE(FirstSound(PlayAndListen()), 0);
    EXPECT_TRUE(Contains(ReadLog(), "Sound off\n"));
    EXPECT_TRUE(Contains(ReadLog(), "Sound on\n"));

    PushKey(SDLK_n, 'n');  // any other key reaches the program
    engine.Update();
    EXPECT_EQ(engine.KeyPressed(), 'n');
}

// Caps Lock makes the mute key type "M": it is the mute key all the same, as is the "m"
// that Shift types then. Shift's "M" with Caps Lock off is the program's.
TEST_F(SoundTest, TheMuteKeyIsTheSameKeyWithCapsLockOn)
{
    OpenWithTone();
    const struct {
        SDLMod mod;
        Uint16 typed;
        int code;  // what the program gets
        bool muted;
    } presses[] = {
        {KMOD_CAPS, 'M', KeyNone, true},
        {KMOD_CAPS, 'M', KeyNone, false},
        {KMOD_LSHIFT, 'M', 'M', false},
        {static_cast<SDLMod>(KMOD_CAPS | KMOD_LSHIFT), 'm', KeyNone, true},
    };
    for (const auto& press : presses) {
        PushKey(SDLK_m, press.typed, false, press.mod);
        engine.Update();
        EXPECT_EQ(engine.KeyPressed(), press.code) << "mod " << press.mod;
        EXPECT_EQ(AudioMuted(), press.muted) << "mod " << press.mod;
    }
}

TEST_F(SoundTest, TheEnvironmentStartsMuted)
{
    setenv("VELTRIX_AUDIO", "0", 1);
    OpenWithTone();
    EXPECT_TRUE(AudioMuted());
    EXPECT_EQ(FirstSound(PlayAndListen()), -1);
    EXPECT_TRUE(Contains(ReadLog(), "Sound off (VELTRIX_AUDIO=0)\n"));
    SetAudioMuted(false);
    EXPECT_GE(FirstSound(PlayAndListen()), 0);
}

// A program that never opens audio opens no device at all: the disk driver writes
// nothing, and its sounds stay empty without a line in the log.
TEST_F(SoundTest, WithoutOpenAudioNothingSounds)
{
    ASSERT_TRUE(engine.Init(320, 240, 32, 0, Renderer::Software));
    std::unique_ptr<Sound> sound(LoadSound("tone.wav", ""));
    EXPECT_FALSE(sound->IsOk());
    sound->Play();
    RunFramesFor(engine, 100);
    EXPECT_EQ(AudioFramesWritten(), 0);
    EXPECT_FALSE(Contains(ReadLog(), "sound"));
}

// No device: the window opens as ever, one line says why there is no sound, and every
// sound call returns at once.
TEST_F(SoundTest, AMissingDriverIsOneLineAndSilence)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_TRUE(engine.Init(320, 240, 32, 0, Renderer::Software));
    EXPECT_TRUE(Contains(ReadLog(), "Creating SOFTWARE window OK\n"));
    EXPECT_FALSE(OpenAudio('m'));
    std::unique_ptr<Sound> sound(LoadSound("tone.wav", ""));
    EXPECT_FALSE(sound->IsOk());
    sound->Play();
    PushKey(SDLK_m, 'm');
    engine.Update();
    EXPECT_EQ(engine.KeyPressed(), 'm') << "without sound the mute key is the program's";
    EXPECT_FALSE(OpenAudio('m'));
    EXPECT_EQ(ErrorLines(), 1) << ReadLog();
    EXPECT_TRUE(Contains(ReadLog(), "Error opening audio: ")) << ReadLog();
}

TEST_F(SoundTest, MissingAndCorruptFilesAreOneLineEachAndPlayNothing)
{
    std::ofstream("corrupt.wav") << "RIFF....WAVEfmt not really";
    OpenWithTone();
    std::unique_ptr<Sound> missing(LoadSound("missing.wav", ""));
    std::unique_ptr<Sound> corrupt(LoadSound("corrupt.wav", ""));
    EXPECT_FALSE(missing->IsOk());
    EXPECT_FALSE(corrupt->IsOk());
    const long before = AudioFramesWritten();
    missing->Play();
    corrupt->Play();
    RunFramesFor(engine, 150);
    EXPECT_EQ(FirstSound(AudioFrom(before)), -1);
    EXPECT_TRUE(Contains(ReadLog(), "Error opening sound: missing.wav: ")) << ReadLog();
    EXPECT_TRUE(Contains(ReadLog(), "Error opening sound: corrupt.wav: ")) << ReadLog();
    EXPECT_EQ(ErrorLines(), 2);
}

TEST_F(SoundTest, ASoundComesFromAnArchiveMember)
{
    ASSERT_TRUE(SaveToRF("tone.wav", "sounds.rf", true));
    OpenWithTone();
    std::unique_ptr<Sound> member(LoadSound("tone.wav", "sounds.rf"));
    ASSERT_TRUE(member->IsOk());
    tone.swap(member);
    EXPECT_GE(FirstSound(PlayAndListen()), 0);
}

// Sounds are released when the engine shuts down and loaded again when it opens a
// window: a program's sounds survive a change of renderer.
TEST_F(SoundTest, SoundsAreReleasedWithTheEngineAndLoadedAgainWithIt)
{
    OpenWithTone();
    engine.Quit();
    EXPECT_FALSE(tone->IsOk());
    tone->Play();
    ASSERT_TRUE(engine.Init(320, 240, 32, 0, Renderer::Software));
    EXPECT_TRUE(tone->IsOk());
    RunFramesFor(engine, 100);
    EXPECT_GE(FirstSound(PlayAndListen()), 0);
}

}  // namespace
