// SPDX-License-Identifier: Zlib
// The sound module, heard through SDL's disk audio driver: what a program plays reaches
// the output at once and at its level, the player's mute key and VELTRIX_AUDIO=0
// silence it, and a machine without a device, a bad sound file or a program that never
// opens audio costs nothing but a log line.
#include "disk_audio.h"
#include "test_support.h"

#include <sys/resource.h>

#include <filesystem>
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

// A WAV file's header and samples, hostile or merely unusual.
struct WavCase {
    const char* what;
    std::string bytes;
    const char* reason;  // the log's reason for refusing it; null: it plays
};

// Samples of a steady level, bytes long.
std::string Loud(size_t bytes)
{
    return std::string(bytes, '\x40');
}

WavHeader With(void (*change)(WavHeader&))
{
    WavHeader header;
    change(header);
    return header;
}

std::vector<WavCase> WavCases()
{
    const std::string samples = Loud(8000);
    const std::string valid = WavBytes(WavHeader(), samples);
    std::string longCut = valid;
    longCut.resize(longCut.size() - 2);
    std::string shortFormat = valid;
    shortFormat[16] = 8;  // the length of the "fmt " chunk
    return {
        // These four crashed the classic SDL's converter as the game's burst.wav.
        {"rate 0", WavBytes(With([](WavHeader& h) { h.rate = 0; }), samples), "a rate of 0 Hz, not 8000 to 96000"},
        {"rate 1 Hz", WavBytes(With([](WavHeader& h) { h.rate = 1; }), samples), "a rate of 1 Hz"},
        {"rate 100 Hz", WavBytes(With([](WavHeader& h) { h.rate = 100; }), samples), "a rate of 100 Hz"},
        {"no channels", WavBytes(With([](WavHeader& h) { h.channels = 0; h.blockAlign = 0; }), samples),
         "0 channels, not 1 or 2"},
        {"rate 7999 Hz", WavBytes(With([](WavHeader& h) { h.rate = 7999; }), samples), "a rate of 7999 Hz"},
        {"rate 96001 Hz", WavBytes(With([](WavHeader& h) { h.rate = 96001; }), samples), "a rate of 96001 Hz"},
        {"rate 4 GHz", WavBytes(With([](WavHeader& h) { h.rate = 0xFFFFFFFF; }), samples), "a rate of 4294967295"},
        {"six channels", WavBytes(With([](WavHeader& h) { h.channels = 6; }), samples), "6 channels"},
        {"24 bits", WavBytes(With([](WavHeader& h) { h.bits = 24; }), samples), "24 bits a sample, not 8 or 16"},
        {"0 bits", WavBytes(With([](WavHeader& h) { h.bits = 0; }), samples), "0 bits a sample"},
        {"floats", WavBytes(With([](WavHeader& h) { h.format = 3; h.bits = 32; }), samples), "not PCM (format 3)"},
        {"ADPCM", WavBytes(With([](WavHeader& h) { h.format = 0x11; h.bits = 4; }), samples), "not PCM (format 17)"},
        {"a wrong frame size", WavBytes(With([](WavHeader& h) { h.blockAlign = 1; }), samples),
         "a frame of 1 bytes, not 4"},
        {"data claimed as 2 GiB", WavBytes(With([](WavHeader& h) { h.dataBytes = 0x7FFFFFFF; }), samples),
         "its samples are missing or cut short"},
        {"the last frame cut", longCut, "its samples are missing or cut short"},
        {"half a frame", WavBytes(WavHeader(), Loud(4002)), "its samples end inside a frame"},
        {"no samples", WavBytes(WavHeader(), ""), "no samples"},
        {"no data chunk", valid.substr(0, 36), "its samples are missing or cut short"},
        {"61 seconds", WavBytes(With([](WavHeader& h) { h.rate = 8000; h.channels = 1; h.bits = 8; }),
                                Loud(61 * 8000)), "longer than a minute"},
        {"a huge LIST before the format",
         WavBytes(WavHeader(), samples, std::string("LIST\xF0\xFF\xFF\x7F") + "INFO"),
         "cut short before its format chunk"},
        {"a JUNK chunk before the format", WavBytes(WavHeader(), samples, RiffChunk("JUNK", "1234")),
         "a \"JUNK\" chunk before its format chunk"},
        {"an odd LIST before the format", WavBytes(WavHeader(), samples, RiffChunk("LIST", "INFOx") + '\0'),
         "a chunk of odd length before its samples"},
        {"a format chunk of 8 bytes", shortFormat, "its format chunk is too short"},
        {"AIFF", "FORM\0\0\x10\0AIFFCOMM" + samples, "not a WAV file"},
        {"Ogg", "OggS" + samples, "not a WAV file"},
        {"empty", "", "not a WAV file"},
        // What every SDL reads alike, at the edges.
        {"8 kHz, 8-bit mono, a LIST first",
         WavBytes(With([](WavHeader& h) { h.rate = 8000; h.channels = 1; h.bits = 8; }), Loud(800),
                  RiffChunk("LIST", "INFO")),
         nullptr},
        {"96 kHz stereo", WavBytes(With([](WavHeader& h) { h.rate = 96000; }), samples), nullptr},
    };
}

// Every hostile header is refused before SDL converts it, from a file and from an
// archive member alike: one line in the log each, with the reason, and silence; the
// unusual ones play.
TEST_F(SoundTest, HostileWavHeadersAreOneLineEachAndPlayNothing)
{
    OpenWithTone();
    for (const WavCase& c : WavCases()) {
        SCOPED_TRACE(c.what);
        std::ofstream("case.wav", std::ios::binary) << c.bytes;
        ASSERT_TRUE(SaveToRF("case.wav", "case.rf", true));
        for (const char* archive : {"", "case.rf"}) {
            SCOPED_TRACE(archive);
            const int errorsBefore = ErrorLines();
            std::unique_ptr<Sound> sound(LoadSound("case.wav", archive));
            const long before = AudioFramesWritten();
            sound->Play();
            RunFramesFor(engine, c.reason ? 60 : 150);
            if (c.reason) {
                EXPECT_FALSE(sound->IsOk());
                EXPECT_EQ(FirstSound(AudioFrom(before)), -1);
                EXPECT_EQ(ErrorLines(), errorsBefore + 1);
                EXPECT_TRUE(Contains(ReadLog(), "Error opening sound: case.wav: " + std::string(c.reason)))
                    << ReadLog().substr(ReadLog().rfind("Error"));
            } else {
                EXPECT_TRUE(sound->IsOk()) << ReadLog().substr(ReadLog().rfind("Error"));
                EXPECT_GE(FirstSound(AudioFrom(before)), 0);
                EXPECT_EQ(ErrorLines(), errorsBefore);
            }
        }
    }
    EXPECT_GE(FirstSound(PlayAndListen()), 0) << "the engine's sound plays on";
}

// A file over the size limit is refused before it is read: a sparse gigabyte costs
// neither its memory nor its time. In an archive it is not read either.
TEST_F(SoundTest, AFileOverTheSizeLimitIsNotRead)
{
    const std::string header = WavBytes(WavHeader(), "", "");
    std::ofstream("huge.wav", std::ios::binary) << WavBytes(With([](WavHeader& h) { h.dataBytes = 1 << 30; }), "");
    std::filesystem::resize_file("huge.wav", (1 << 30) + header.size());
    std::ofstream("big.wav", std::ios::binary) << WavBytes(WavHeader(), Loud((16 << 20) - header.size() + 4));
    ASSERT_TRUE(SaveToRF("big.wav", "big.rf", true));
    OpenWithTone();
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const Uint32 start = SDL_GetTicks();
    std::unique_ptr<Sound> huge(LoadSound("huge.wav", ""));
    std::unique_ptr<Sound> big(LoadSound("big.wav", ""));
    std::unique_ptr<Sound> member(LoadSound("big.wav", "big.rf"));
    EXPECT_LT(SDL_GetTicks() - start, 2000u);
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
    EXPECT_FALSE(huge->IsOk());
    EXPECT_FALSE(big->IsOk());
    EXPECT_FALSE(member->IsOk());
    EXPECT_TRUE(Contains(ReadLog(), "Error opening sound: huge.wav: over 16 MiB, more than a sound may be!\n"));
    EXPECT_TRUE(Contains(ReadLog(), "Error opening sound: big.wav: over 16 MiB"));
    EXPECT_EQ(ErrorLines(), 3) << ReadLog();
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
