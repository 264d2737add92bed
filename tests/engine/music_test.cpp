// SPDX-License-Identifier: Zlib
// The music, heard through SDL's disk audio driver: a piece is in the output as its file
// holds it, at its own volume beside the effects', loops without a gap or a jump, stops,
// fades and pauses, answers the mute key and the music key, and a bad file or a missing
// device costs nothing but a log line.
#include "disk_audio.h"
#include "music_tracks.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

using namespace testing_support;

// A tone whose period (90 samples at 44,100 Hz) fits its 500 ms 245 times: looped, it
// runs on unbroken.
constexpr int kToneHz = 490;
constexpr int kToneMillis = 500;
constexpr int kToneVolume = 30;
constexpr long kFramesPerMilli = static_cast<long>(kAudioFramesPerMilli);

int ErrorLines()
{
    int count = 0;
    for (const std::string& line : SplitLines(ReadLog()))
        if (line.rfind("Error", 0) == 0) ++count;
    return count;
}

class MusicTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseDiskAudio();
        UseDummyVideo();
        WriteToneTrack("tone.ogg", kToneMillis, kToneHz, kToneVolume);
    }

    // Opens the window, audio with "m" as the mute key and "n" as the music key, and
    // the tone.
    void OpenWithTone()
    {
        ASSERT_TRUE(engine.Init(320, 240, 32, 0, Renderer::Software));
        ASSERT_TRUE(OpenAudio('m'));
        SetMusicKey('n');
        tone.reset(LoadMusic("tone.ogg", ""));
        ASSERT_TRUE(tone->IsOk());
        RunFramesFor(engine, 100);  // the device is writing steadily
    }

    // The next millis milliseconds of the output, while the frames go on.
    std::vector<int> Listen(int millis)
    {
        return ListenWhile(millis, [this] {
            engine.Update();
            SDL_Delay(5);
        });
    }

    // Presses key (typing its letter) and lets the frame take it.
    int Press(SDLKey key, Uint16 typed)
    {
        PushKey(key, typed);
        engine.Update();
        return engine.KeyPressed();
    }

    Engine engine;
    std::unique_ptr<Music> tone;
};

// The loudness of the output's last 200 ms: a steady piece's level.
double SteadyRms(const std::vector<int>& heard)
{
    return Rms(heard, static_cast<long>(heard.size()) - 200 * kFramesPerMilli, 200 * kFramesPerMilli);
}

TEST_F(MusicTest, APieceIsHeardAsItsFileHoldsItAtItsOwnVolume)
{
    OpenWithTone();
    const long before = AudioFramesWritten();
    PlayMusic(tone.get(), true);
    RunFramesFor(engine, 700);
    const std::vector<int> heard = AudioFrom(before);
    const long start = FirstSound(heard);
    ASSERT_GE(start, 0) << "no music in the output";
    EXPECT_LE(start, 60 * kFramesPerMilli) << "the music began " << start / kAudioFramesPerMilli << " ms late";
    EXPECT_TRUE(MusicPlaying());
    const std::vector<int> fromStart(heard.begin() + start, heard.end());
    EXPECT_GT(TrackMatch(fromStart, DecodeTrack("tone.ogg"), 200), 0.95);
    const double full = SteadyRms(heard);
    EXPECT_NEAR(full, kToneVolume / 100.0 * 32767 / std::sqrt(3.0), full * 0.1);

    SetMusicVolume(0.5f);
    EXPECT_NEAR(SteadyRms(Listen(400)), full / 2, full * 0.05);
    SetAudioVolume(0.25f);  // the effects' volume leaves the music's alone
    EXPECT_NEAR(SteadyRms(Listen(400)), full / 2, full * 0.05);
    SetMusicVolume(0);
    RunFramesFor(engine, 100);  // what the mixer had mixed before is played out
    EXPECT_EQ(FirstSound(Listen(300)), -1);
    EXPECT_TRUE(Contains(ReadLog(), "Opening music: tone.ogg OK\n"));
}

// Over three loop points the tone neither pauses (a stretch of silence) nor jumps (a
// step between samples far beyond the tone's own).
TEST_F(MusicTest, ALoopedPieceRunsOnOverItsLoopPointWithoutAGapOrAJump)
{
    OpenWithTone();
    const long before = AudioFramesWritten();
    PlayMusic(tone.get(), true);
    RunFramesFor(engine, 3 * kToneMillis + 300);
    const std::vector<int> heard = AudioFrom(before);
    const long start = FirstSound(heard);
    ASSERT_GE(start, 0);
    ASSERT_GT(static_cast<long>(heard.size()) - start, 3 * kToneMillis * kFramesPerMilli);
    std::vector<int> steps;
    for (size_t i = start + 1; i < heard.size(); ++i) steps.push_back(std::abs(heard[i] - heard[i - 1]));
    std::vector<int> sorted = steps;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int median = sorted[sorted.size() / 2];
    const auto jump = std::max_element(steps.begin(), steps.end());
    EXPECT_LT(*jump, 3 * median) << "a jump " << (jump - steps.begin()) / kAudioFramesPerMilli << " ms in";
    const int amplitude = PeakOf(heard, start, static_cast<long>(heard.size()));
    for (long at = start; at + 2 * kFramesPerMilli < static_cast<long>(heard.size()); at += kFramesPerMilli)
        ASSERT_GT(PeakOf(heard, at, 2 * kFramesPerMilli), amplitude / 2)
            << "a gap " << (at - start) / kAudioFramesPerMilli << " ms in";
}

// The music key turns off the music and not the effects, and reaches the program as no
// key; the mute key silences both; each brings the looped piece back when pressed again.
TEST_F(MusicTest, TheMusicKeySilencesTheMusicAloneAndTheMuteKeyEverything)
{
    WriteLevelWav("effect.wav", 60, 20000);  // louder than the tone ever is
    OpenWithTone();
    std::unique_ptr<Sound> effect(LoadSound("effect.wav", ""));
    PlayMusic(tone.get(), true);
    RunFramesFor(engine, 200);

    EXPECT_EQ(Press(SDLK_n, 'n'), KeyNone);
    EXPECT_TRUE(MusicMuted());
    EXPECT_FALSE(AudioMuted());
    RunFramesFor(engine, 100);
    EXPECT_EQ(FirstSound(Listen(300)), -1) << "music off, yet it played";
    effect->Play();
    EXPECT_EQ(PeakOf(Listen(200), 0, 200 * kFramesPerMilli), 20000) << "music off silenced the effects";

    EXPECT_EQ(Press(SDLK_n, 'n'), KeyNone);
    EXPECT_FALSE(MusicMuted());
    EXPECT_GT(SteadyRms(Listen(600)), 1000) << "music on, yet none came back";

    EXPECT_EQ(Press(SDLK_m, 'm'), KeyNone);
    RunFramesFor(engine, 100);
    effect->Play();
    EXPECT_EQ(FirstSound(Listen(300)), -1) << "muted, yet something played";
    EXPECT_EQ(Press(SDLK_m, 'm'), KeyNone);
    EXPECT_GT(SteadyRms(Listen(600)), 1000) << "unmuted, yet no music came back";
    EXPECT_TRUE(Contains(ReadLog(), "Music off\nMusic on\n"));
}

TEST_F(MusicTest, APieceStopsAtOnceFadesOutOrEndsWhenPlayedOnce)
{
    OpenWithTone();
    PlayMusic(tone.get(), true);
    RunFramesFor(engine, 300);
    StopMusic();
    RunFramesFor(engine, 60);
    EXPECT_EQ(FirstSound(Listen(200)), -1);
    EXPECT_FALSE(MusicPlaying());

    PlayMusic(tone.get(), true);
    RunFramesFor(engine, 300);
    const long before = AudioFramesWritten();
    StopMusic(400);
    RunFramesFor(engine, 700);
    const std::vector<int> fading = AudioFrom(before);
    const double early = Rms(fading, 50 * kFramesPerMilli, 100 * kFramesPerMilli);
    const double late = Rms(fading, 250 * kFramesPerMilli, 100 * kFramesPerMilli);
    EXPECT_GT(early, 1.5 * late) << "no fade";
    EXPECT_GT(late, 0) << "not a fade but a stop";
    EXPECT_EQ(FirstSound(std::vector<int>(fading.begin() + 500 * kFramesPerMilli, fading.end())), -1);
    EXPECT_FALSE(MusicPlaying());

    PlayMusic(tone.get(), false);
    RunFramesFor(engine, kToneMillis + 200);
    EXPECT_FALSE(MusicPlaying()) << "played once, yet it goes on";
    EXPECT_EQ(FirstSound(Listen(200)), -1);
}

// How long the tone sounds in heard, in milliseconds: the frames that are neither
// silent nor as loud as the effect of the pause's case.
long ToneMillis(const std::vector<int>& heard)
{
    return std::count_if(heard.begin(), heard.end(), [](int sample) { return sample != 0 && std::abs(sample) < 15000; }) /
           kFramesPerMilli;
}

// A paused piece is silent while the effects still sound, and goes on from where it
// stood: played once, it is heard for its length, neither cut nor started over. One
// started while paused waits at its beginning, and so does a looped one that audio
// opening again brings back.
TEST_F(MusicTest, APausedPieceHoldsWhereItIsAndGoesOnFromThere)
{
    WriteLevelWav("effect.wav", 60, 20000);
    OpenWithTone();
    std::unique_ptr<Sound> effect(LoadSound("effect.wav", ""));
    long before = AudioFramesWritten();
    PlayMusic(tone.get(), false);
    RunFramesFor(engine, 200);
    PauseMusic(true);
    EXPECT_FALSE(MusicPlaying());
    RunFramesFor(engine, 100);  // what the mixer had mixed before is played out
    EXPECT_EQ(FirstSound(Listen(400)), -1) << "paused, yet the music played";
    effect->Play();
    EXPECT_EQ(PeakOf(Listen(200), 0, 200 * kFramesPerMilli), 20000) << "the pause silenced the effects";
    PauseMusic(false);
    EXPECT_TRUE(MusicPlaying());
    RunFramesFor(engine, kToneMillis + 200);
    EXPECT_NEAR(ToneMillis(AudioFrom(before)), kToneMillis, 30) << "the piece did not go on from where it stood";

    PauseMusic(true);
    PlayMusic(tone.get(), false);
    EXPECT_EQ(FirstSound(Listen(300)), -1) << "started while paused, yet it played";
    before = AudioFramesWritten();
    PauseMusic(false);
    RunFramesFor(engine, kToneMillis + 200);
    EXPECT_NEAR(ToneMillis(AudioFrom(before)), kToneMillis, 30) << "not heard whole from its beginning";

    PlayMusic(tone.get(), true);
    PauseMusic(true);
    engine.Quit();
    ASSERT_TRUE(engine.Init(320, 240, 32, 0, Renderer::Software));
    EXPECT_EQ(FirstSound(Listen(300)), -1) << "audio opened again, and the paused piece played";
    PauseMusic(false);
    EXPECT_GT(SteadyRms(Listen(600)), 1000) << "let go on, yet no music";
}

// Audio closes with Engine::Quit and opens with the next Init: the looped piece comes
// back by itself, as it does when VELTRIX_AUDIO=0 started the program muted and the
// player unmutes.
TEST_F(MusicTest, ALoopedPieceComesBackWhenAudioOpensAgainAndWhenUnmuted)
{
    setenv("VELTRIX_AUDIO", "0", 1);
    OpenWithTone();
    PlayMusic(tone.get(), true);
    EXPECT_EQ(FirstSound(Listen(300)), -1) << "muted from the start, yet music played";
    SetAudioMuted(false);
    EXPECT_GT(SteadyRms(Listen(600)), 1000);

    engine.Quit();
    ASSERT_TRUE(engine.Init(320, 240, 32, 0, Renderer::Software));
    EXPECT_TRUE(tone->IsOk());
    RunFramesFor(engine, 100);
    EXPECT_GT(SteadyRms(Listen(600)), 1000) << "audio opened again, yet no music";
}

TEST_F(MusicTest, AnArchiveMemberPlaysAsItsFileDoes)
{
    ASSERT_TRUE(SaveToRF("tone.ogg", "music.rf", true));
    std::remove("tone.ogg");
    ASSERT_TRUE(engine.Init(320, 240, 32, 0, Renderer::Software));
    ASSERT_TRUE(OpenAudio('m'));
    std::unique_ptr<Music> member(LoadMusic("tone.ogg", "music.rf"));
    ASSERT_TRUE(member->IsOk()) << ReadLog();
    PlayMusic(member.get(), true);
    EXPECT_GT(SteadyRms(Listen(500)), 1000);
}

// Files that are no music the engine plays: each is one line in the log, and playing
// it leaves the output silent.
TEST_F(MusicTest, MissingBrokenAndForeignFilesAreOneLineEachAndSilence)
{
    const std::string ogg = ReadFile("tone.ogg");
    std::ofstream("cut.ogg", std::ios::binary) << ogg.substr(0, 60);
    std::ofstream("garbage.ogg", std::ios::binary) << "OggS" << std::string(3000, '\x7f');
    WriteLevelWav("wave.ogg", 100, 1000);
    std::ofstream("empty.ogg", std::ios::binary);
    OpenWithTone();
    const char* names[] = {"missing.ogg", "cut.ogg", "garbage.ogg", "wave.ogg", "empty.ogg"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::unique_ptr<Music> music(LoadMusic(name, ""));
        EXPECT_FALSE(music->IsOk());
        PlayMusic(music.get(), true);
        EXPECT_EQ(FirstSound(Listen(150)), -1);
        EXPECT_TRUE(Contains(ReadLog(), "Error opening music: " + std::string(name) + ": ")) << ReadLog();
    }
    EXPECT_EQ(ErrorLines(), 5) << ReadLog();
}

// No device: one line says so, and every music call returns at once doing nothing.
TEST_F(MusicTest, WithoutADeviceEveryCallDoesNothing)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_TRUE(engine.Init(320, 240, 32, 0, Renderer::Software));
    EXPECT_FALSE(OpenAudio('m'));
    SetMusicKey('n');
    std::unique_ptr<Music> music(LoadMusic("tone.ogg", ""));
    EXPECT_FALSE(music->IsOk());
    PlayMusic(music.get(), true, 500);
    SetMusicVolume(0.5f);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(Press(SDLK_n, 'n'), 'n') << "without sound the music key is the program's";
    StopMusic(500);
    EXPECT_EQ(ErrorLines(), 1) << ReadLog();
    EXPECT_FALSE(Contains(ReadLog(), "music")) << ReadLog();
}

}  // namespace
