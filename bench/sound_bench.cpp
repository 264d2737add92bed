// SPDX-License-Identifier: Zlib
// The sound module's cost to a frame and its delay to the ear, through SDL's disk
// audio driver, which plays at a device's pace into a file: the time a Sound::Play
// takes on the program's thread, the frame with sounds in it against a silent one
// (the mixing runs on SDL's audio thread), and how long after its Play each sound
// reaches the output.
#include "bench_support.h"
#include "disk_audio.h"

#include <veltrix/veltrix.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using namespace testing_support;

constexpr int kSoundMillis = 30;
constexpr int kFrames = 500;
constexpr int kSoundsAFrame = 4;  // a busy frame of the game: a burst, crates, an enemy, a pick-up

// CPU time of the calling thread, in seconds: the program's own, without the mixer's.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// The program thread's CPU time for a frame, mean over kFrames, playing sounds of
// them each frame.
double FrameCpuMicros(Engine& engine, Sound& sound, int sounds)
{
    const double start = ThreadCpuSeconds();
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int i = 0; i < sounds; ++i) sound.Play(0.2f);
        engine.Update();
    }
    return (ThreadCpuSeconds() - start) / kFrames * 1e6;
}

// The time of single Plays, in microseconds, over many.
std::vector<double> PlayMicros(Engine& engine, Sound& sound)
{
    std::vector<double> times;
    for (int frame = 0; frame < kFrames; ++frame) {
        const double start = bench::WallSeconds();
        sound.Play(0.2f);
        times.push_back((bench::WallSeconds() - start) * 1e6);
        engine.Update();
    }
    return times;
}

// Milliseconds from a Play to its sound in the output, for sounds played one at a time.
std::vector<double> DelaysToTheEar(Engine& engine, Sound& sound)
{
    std::vector<double> delays;
    for (int trial = 0; trial < 20; ++trial) {
        RunFramesFor(engine, 3 * kSoundMillis + static_cast<int>(std::rand() % 23));
        const long before = AudioFramesWritten();
        sound.Play();
        RunFramesFor(engine, 150);
        const long start = FirstSound(AudioFrom(before));
        if (start >= 0) delays.push_back(start / kAudioFramesPerMilli);
    }
    return delays;
}

}  // namespace

int main()
{
    char folder[] = "/tmp/veltrix-sound-bench.XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) return 1;
    UseDiskAudio();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WriteLevelWav("tone.wav", kSoundMillis, 1000);

    Engine engine;
    if (!engine.Init(640, 480, 32, 0, Renderer::Software) || !OpenAudio(KeyNone)) {
        std::fprintf(stderr, "sound: no window or no audio (see %s/Log.txt)\n", folder);
        return 1;
    }
    std::unique_ptr<Sound> tone(LoadSound("tone.wav", ""));
    RunFramesFor(engine, 200);

    const std::vector<double> plays = PlayMicros(engine, *tone);
    std::fprintf(stderr, "Sound::Play: median %.1f us, 99th percentile %.1f us\n", bench::Percentile(plays, 50),
                 bench::Percentile(plays, 99));
    bench::ReportTarget("Sound::Play, 99th percentile, against a frame of 40 ms", "us",
                        bench::Percentile(plays, 99), 40000.0, 0.01);

    const double silent = FrameCpuMicros(engine, *tone, 0);
    const double busy = FrameCpuMicros(engine, *tone, kSoundsAFrame);
    std::fprintf(stderr, "frame (program thread CPU): silent %.1f us, with %d sounds %.1f us\n", silent,
                 kSoundsAFrame, busy);
    bench::ReportTarget("frame with 4 sounds against a silent frame (program thread CPU)", "us", busy, silent, 1.10);

    const std::vector<double> delays = DelaysToTheEar(engine, *tone);
    if (delays.empty()) {
        std::fprintf(stderr, "sound: nothing reached the output\n");
        return 1;
    }
    std::fprintf(stderr, "Play to output: median %.1f ms, largest %.1f ms (%zu sounds)\n",
                 bench::Percentile(delays, 50), bench::Percentile(delays, 100), delays.size());
    bench::ReportTarget("Play to output, largest of 20", "ms", bench::Percentile(delays, 100), std::nullopt, 50);
    return 0;
}
