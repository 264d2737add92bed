// SPDX-License-Identifier: Zlib
// The music's cost, through SDL's disk audio driver, which plays at a device's pace
// into a file: a frame of the program's thread with the game's first track playing
// against a silent one (SDL_mixer decodes on SDL's audio thread), the audio thread's
// processor time while the track and four effects play, and the tracks' sizes, the
// desktop's and the web page's.
#include "bench_support.h"
#include "disk_audio.h"

#include <veltrix/veltrix.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace testing_support;

constexpr int kFrames = 500;  // 20 s at 25 frames a second
const char* const kTracks[] = {"music1.ogg", "music2.ogg", "music3.ogg"};
// Four of the game's effects, which a busy turn plays together.
const char* const kEffects[] = {"burst.wav", "crate.wav", "enemy.wav", "pickup.wav"};

double CpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Processor time of every thread of the process but this one (the program's), in
// seconds: SDL's audio thread, which mixes, decodes and writes the disk driver's file.
double OtherThreadsCpuSeconds()
{
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// The program thread's processor time for a frame, mean over kFrames.
double FrameCpuMicros(Engine& engine)
{
    const double start = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int frame = 0; frame < kFrames; ++frame) engine.Update();
    return (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start) / kFrames * 1e6;
}

// The audio thread's share of a core, in percent, over kFrames frames of the track and
// the four effects, played again every half second (the burst's length).
double AudioThreadPercent(Engine& engine, std::unique_ptr<Sound> (&effects)[4])
{
    const double cpu = OtherThreadsCpuSeconds(), wall = bench::WallSeconds();
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame % 12 == 0)
            for (auto& effect : effects) effect->Play();
        engine.Update();
    }
    return (OtherThreadsCpuSeconds() - cpu) / (bench::WallSeconds() - wall) * 100;
}

// The bytes of the tracks in folder.
double TracksKilobytes(const std::string& folder)
{
    std::uintmax_t bytes = 0;
    for (const char* track : kTracks) bytes += std::filesystem::file_size(folder + "/" + track);
    return bytes / 1000.0;
}

}  // namespace

int main()
{
    char folder[] = "/tmp/veltrix-music-bench.XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) return 1;
    namespace fs = std::filesystem;
    for (const char* file : kEffects) fs::copy_file(fs::path(KRUMMBOLT_STAGE_DIR) / file, file);
    fs::copy_file(fs::path(KRUMMBOLT_STAGE_DIR) / kTracks[0], kTracks[0]);
    UseDiskAudio();
    setenv("SDL_VIDEODRIVER", "dummy", 1);

    Engine engine;
    if (!engine.Init(640, 480, 32, 0, Renderer::Software) || !OpenAudio(KeyNone)) {
        std::fprintf(stderr, "music: no window or no audio (see %s/Log.txt)\n", folder);
        return 1;
    }
    engine.SetFPSLimit(25);
    std::unique_ptr<Music> track(LoadMusic(kTracks[0], ""));
    std::unique_ptr<Sound> effects[4];
    for (int i = 0; i < 4; ++i) effects[i].reset(LoadSound(kEffects[i], ""));
    RunFramesFor(engine, 200);

    const double silent = FrameCpuMicros(engine);
    PlayMusic(track.get(), true);
    const double withMusic = FrameCpuMicros(engine);
    std::fprintf(stderr, "frame (program thread CPU): silent %.1f us, with music %.1f us\n", silent, withMusic);
    bench::ReportTarget("frame with music against a silent frame (program thread CPU)", "us", withMusic, silent,
                        1.10);

    const double audio = AudioThreadPercent(engine, effects);
    std::fprintf(stderr, "audio thread, music and 4 effects: %.2f %% of a core\n", audio);
    bench::ReportTarget("audio thread CPU, music and 4 effects playing (% of a core)", "%", audio, std::nullopt, 5);

    const double desktop = TracksKilobytes(KRUMMBOLT_STAGE_DIR);
    const std::string light = std::string(folder) + "/browser";
    fs::create_directories(light);
    const std::string command = std::string(MAKE_ASSETS) + " --browser " + KRUMMBOLT_ASSETS_DIR + " " + light;
    if (std::system(command.c_str()) != 0) return 1;
    const double browser = TracksKilobytes(light);
    std::fprintf(stderr, "the three tracks: %.0f KB on the desktop, %.0f KB in the web page\n", desktop, browser);
    bench::ReportTarget("the tracks, added to the web page's download", "KB", browser, std::nullopt, 400);
    return 0;
}
