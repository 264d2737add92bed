// SPDX-License-Identifier: Zlib
#include "sound_synth.h"

#include "file_writes.h"

#include <algorithm>
#include <fstream>

namespace {

// Fixed-point scales: a phase turn is 2^32, a gain of one is 2^16.
constexpr std::int64_t kTurn = std::int64_t{1} << 32;
constexpr std::int64_t kUnity = 1 << 16;
constexpr int kFullScale = 32767;

int MsToSamples(int ms, int rate)
{
    return static_cast<int>(std::int64_t{std::max(ms, 0)} * rate / 1000);
}

// The shift register of the noise voices, as sound chips had it: every clock shifts in
// the exclusive-or of bit 0 and a tap, bit 1 for long hiss, bit 6 for the short loop.
class NoiseRegister {
public:
    explicit NoiseRegister(int tap) : tap_(tap) {}
    // Moves the register on one clock.
    void Clock()
    {
        const unsigned feedback = (bits_ ^ (bits_ >> tap_)) & 1u;
        bits_ = (bits_ >> 1) | (feedback << 14);
    }
    // +1 or -1, from the register's low bit.
    int Level() const { return (bits_ & 1u) ? 1 : -1; }

private:
    unsigned bits_ = 1;  // the seed: the same hiss on every build
    int tap_;
};

// The voice's gain at sample i of n, 0 to kUnity: a straight rise over the attack and a
// fall over the release that slows as it nears silence (the square of a straight fall),
// as a struck or plucked sound dies away.
std::int64_t Envelope(int i, int n, int attack, int release)
{
    std::int64_t gain = kUnity;
    if (i < attack) gain = std::int64_t{i} * kUnity / attack;
    const int left = n - i;
    if (left < release) {
        const std::int64_t fall = std::int64_t{left} * kUnity / release;
        gain = std::min(gain, fall * fall / kUnity);
    }
    return gain;
}

// The voice's pitch at sample i of n, held between silence and the sample rate:
// clocks faster than the samples are taken sound no different.
std::int64_t PitchAt(const Voice& voice, int i, int n, int rate)
{
    const std::int64_t hz = voice.fromHz + std::int64_t{voice.toHz - voice.fromHz} * i / n;
    return std::clamp<std::int64_t>(hz, 0, rate);
}

// The triangle's level at phase, from -kUnity to kUnity: up over the first half turn,
// down over the second.
std::int64_t TriangleLevel(std::int64_t phase)
{
    const std::int64_t half = kTurn / 2;
    const std::int64_t ramp = phase < half ? phase : kTurn - phase;  // 0 to half
    return ramp * 4 * kUnity / kTurn - kUnity;
}

// Adds one voice into the mix, starting at its start.
void MixVoice(const Voice& voice, int rate, std::vector<std::int32_t>& mix)
{
    const int start = MsToSamples(voice.startMs, rate);
    const int n = MsToSamples(voice.lengthMs, rate);
    const int attack = MsToSamples(voice.attackMs, rate);
    const int release = MsToSamples(voice.releaseMs, rate);
    const std::int64_t peak = kFullScale * std::int64_t{std::clamp(voice.volume, 0, 100)} / 100;
    const std::int64_t high = kTurn * std::clamp(voice.dutyPercent, 1, 99) / 100;
    NoiseRegister noise(voice.wave == Wave::MetalNoise ? 6 : 1);
    std::int64_t phase = 0;
    for (int i = 0; i < n; ++i) {
        phase += PitchAt(voice, i, n, rate) * kTurn / rate;
        if (phase >= kTurn) {
            phase -= kTurn;
            noise.Clock();
        }
        const std::int64_t gain = Envelope(i, n, attack, release);
        if (voice.wave == Wave::Triangle) {
            mix[start + i] += static_cast<std::int32_t>(TriangleLevel(phase) * peak / kUnity * gain / kUnity);
            continue;
        }
        const int level = voice.wave == Wave::Square ? (phase < high ? 1 : -1) : noise.Level();
        mix[start + i] += static_cast<std::int32_t>(level * peak * gain / kUnity);
    }
}

}  // namespace

std::vector<std::int16_t> Synthesize(const std::vector<Voice>& voices, int rate)
{
    int total = 0;
    for (const Voice& voice : voices)
        total = std::max(total, MsToSamples(voice.startMs, rate) + MsToSamples(voice.lengthMs, rate));
    std::vector<std::int32_t> mix(total, 0);
    for (const Voice& voice : voices) MixVoice(voice, rate, mix);
    std::vector<std::int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::clamp(mix[i], -kFullScale, kFullScale));
    return samples;
}

namespace {

// Appends value to out as its low `bytes` bytes, least significant first, as RIFF
// files store numbers whatever the machine's own order.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xffu);
}

// The whole file: the RIFF header, the format chunk (PCM, one channel, 16 bits) and
// the data chunk.
std::string WavBytes(const std::vector<std::int16_t>& samples, int rate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);                                  // format chunk size
    PutLittleEndian(out, 1, 2);                                   // PCM
    PutLittleEndian(out, 1, 2);                                   // channels
    PutLittleEndian(out, static_cast<std::uint32_t>(rate), 4);    // frames per second
    PutLittleEndian(out, static_cast<std::uint32_t>(rate) * 2, 4);  // bytes per second
    PutLittleEndian(out, 2, 2);                                   // bytes per frame
    PutLittleEndian(out, 16, 2);                                  // bits per sample
    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : samples) PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    return WriteBesideAndRename(path, [&](const std::string& temporary) {
        std::ofstream out(temporary, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return !out.fail();
    }) == WriteStep::Done;
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate)
{
    return WriteWholeFile(path, WavBytes(samples, rate));
}
