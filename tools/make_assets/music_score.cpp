// SPDX-License-Identifier: Zlib
#include "music_score.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Turns a score's text into synthesizer voices, then into samples. ReadScore hands each line to
// ReadLine, and all progress lives in one ScoreReader: voice lines fill the styles, lines between
// pattern and end fill the open pattern in ticks, and a song line copies patterns into the score
// in milliseconds. A tempo, a voice or a pattern must therefore stand above the line that uses it.
// The first failing line stops the reading, its message set through Fail. PlayScore mixes the
// finished score and fits it to its exact length.
constexpr int kTicksPerWhole = 16;  // a tick is a sixteenth note

// A voice's sound, as its voice line sets it.
struct VoiceStyle {
    Wave wave;
    int volume, attackMs, releaseMs, dutyPercent;
};

// The notes of one voice in a pattern, in ticks from the pattern's start.
struct PatternNote {
    // Ticks become milliseconds only in ReadSong. A note that doesn't slide has the same pitch at
    // both ends.
    int tick, ticks, fromHz, toHz;
};
struct Pattern {
    std::map<std::string, std::vector<PatternNote>> voices;
    // Rests count here too, so a voice that only rests has an entry here but none in voices.
    std::map<std::string, int> ticks;  // each voice's length so far
};

// The reader's state: what is known so far and where it is.
struct ScoreReader {
    std::string file;
    int line = 0;
    int tickMs = 0;
    std::map<std::string, VoiceStyle> styles;
    // The styles map iterates by name, so the order of the voice lines is kept apart.
    std::vector<std::string> styleOrder;  // the voices in the order they were named
    std::map<std::string, Pattern> patterns;
    std::string openPattern;  // the pattern being filled; empty: none
    Score score;
    std::string error;

    // Returns false so that a caller can report and give up in one return statement.
    bool Fail(const std::string& message)
    {
        error = file + ":" + std::to_string(line) + ": " + message;
        return false;
    }
};

bool ParseWave(const std::string& word, Wave& wave)
{
    static const std::map<std::string, Wave> waves = {
        {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"noise", Wave::Noise}, {"metal", Wave::MetalNoise}};
    const auto found = waves.find(word);
    if (found == waves.end()) return false;
    wave = found->second;
    return true;
}

// A note's pitch in hertz, rounded: "a4" is 440, each semitone the twelfth root of two.
bool ParsePitch(const std::string& word, int& hz)
{
    // Semitones above the c that begins the octave.
    static const std::map<char, int> semitones = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5}, {'g', 7}, {'a', 9}, {'b', 11}};
    if (word.size() < 2 || !semitones.count(word[0])) return false;
    int semitone = semitones.at(word[0]);
    size_t at = 1;
    // Steps past the sharp or flat, so that at stands on the octave in either case.
    if (word[at] == '#' || (word[at] == 'b' && word.size() == 3)) semitone += word[at++] == '#' ? 1 : -1;
    // Exactly one digit must remain, so octaves run from 0 to 9. The length test comes first and
    // keeps "c#" from being read past its end.
    if (at + 1 != word.size() || word[at] < '0' || word[at] > '9') return false;
    // MIDI numbering, where c4 is 60 and a4 is 69. "c#5" gives 12 * 6 + 1 = 73, four semitones
    // above a4, which rounds to 554 Hz.
    const int midi = 12 * (word[at] - '0' + 1) + semitone;
    hz = static_cast<int>(std::lround(440.0 * std::pow(2.0, (midi - 69) / 12.0)));
    return true;
}

// A note's length in ticks: 1, 2, 4, 8 or 16, with a dot half as long again.
bool ParseLength(const std::string& word, int& ticks)
{
    const bool dotted = !word.empty() && word.back() == '.';
    const std::string number = dotted ? word.substr(0, word.size() - 1) : word;
    static const std::map<std::string, int> lengths = {{"1", kTicksPerWhole},
                                                       {"2", kTicksPerWhole / 2},
                                                       {"4", kTicksPerWhole / 4},
                                                       {"8", kTicksPerWhole / 8},
                                                       {"16", kTicksPerWhole / 16}};
    const auto found = lengths.find(number);
    // A dotted sixteenth would last one and a half ticks, which whole ticks can't hold. "4." is 4
    // * 3 / 2 = 6 ticks.
    if (found == lengths.end() || (dotted && found->second == 1)) return false;
    ticks = dotted ? found->second * 3 / 2 : found->second;
    return true;
}

// One note word, "pitch/length", "from>to/length" or "r/length", appended to voice.
bool ReadNote(ScoreReader& reader, const std::string& voice, const std::string& word)
{
    const size_t slash = word.find('/');
    int ticks = 0;
    if (slash == std::string::npos || !ParseLength(word.substr(slash + 1), ticks))
        return reader.Fail("a note needs a length: " + word);
    const std::string pitch = word.substr(0, slash);
    Pattern& pattern = reader.patterns[reader.openPattern];
    // Starts at 0 on the voice's first note and carries on from line to line, which lets a voice
    // take several lines.
    int& at = pattern.ticks[voice];
    if (pitch != "r") {
        const size_t arrow = pitch.find('>');
        int from = 0, to = 0;
        // Without an arrow both calls parse the whole pitch. "c6>c5/4." slides from 1047 to 523 Hz
        // over 6 ticks.
        if (!ParsePitch(pitch.substr(0, arrow), from) ||
            !ParsePitch(arrow == std::string::npos ? pitch : pitch.substr(arrow + 1), to))
            return reader.Fail("not a note: " + word);
        pattern.voices[voice].push_back({at, ticks, from, to});
    }
    at += ticks;
    return true;
}

bool ReadVoiceLine(ScoreReader& reader, std::istringstream& words)
{
    std::string name, wave;
    VoiceStyle style{};
    // Ranges aren't checked here: MixVoice clamps volume to 0 to 100 and duty to 1 to 99, and
    // MsToSamples takes a negative time as 0.
    if (!(words >> name >> wave >> style.volume >> style.attackMs >> style.releaseMs >> style.dutyPercent))
        return reader.Fail("a voice needs a name, a wave, volume, attack, release and duty");
    if (!ParseWave(wave, style.wave)) return reader.Fail("no such wave: " + wave);
    // A repeated name would stand twice in styleOrder, and ReadSong would then add its notes
    // twice.
    if (reader.styles.count(name)) return reader.Fail("a second voice named " + name);
    reader.styles[name] = style;
    reader.styleOrder.push_back(name);
    return true;
}

// The end of a pattern: every voice in it lasts as long.
bool EndPattern(ScoreReader& reader)
{
    if (reader.openPattern.empty()) return reader.Fail("end without a pattern");
    Pattern& pattern = reader.patterns[reader.openPattern];
    int length = -1;
    for (const auto& [voice, ticks] : pattern.ticks) {
        if (length >= 0 && ticks != length) return reader.Fail("the voices of " + reader.openPattern + " differ in length");
        length = ticks;
    }
    // The length is still -1 when no note or rest was read. Refusing that here guarantees ReadSong
    // at least one entry in ticks.
    if (length <= 0) return reader.Fail("pattern " + reader.openPattern + " holds no notes");
    reader.openPattern.clear();
    return true;
}

// Appends each pattern of the song line, note by note, to the score.
bool ReadSong(ScoreReader& reader, std::istringstream& words)
{
    // The tick length is a divisor just below.
    if (reader.tickMs == 0) return reader.Fail("a song needs a tempo first");
    std::string name;
    // A further song line carries on where the last one stopped: at 120 ms a tick, 1920 ms already
    // played means starting at tick 16.
    int startTick = reader.score.lengthMs / reader.tickMs;
    while (words >> name) {
        const auto found = reader.patterns.find(name);
        if (found == reader.patterns.end()) return reader.Fail("no such pattern: " + name);
        for (const std::string& voice : reader.styleOrder) {
            const auto notes = found->second.voices.find(voice);
            if (notes == found->second.voices.end()) continue;
            const VoiceStyle& style = reader.styles[voice];
            // With 120 ms ticks, a note of 2 ticks at tick 4 of a pattern starting at tick 16
            // begins at 2400 ms and lasts 240 ms.
            for (const PatternNote& note : notes->second)
                reader.score.notes.push_back({style.wave, (startTick + note.tick) * reader.tickMs,
                                              note.ticks * reader.tickMs, note.fromHz, note.toHz, style.volume,
                                              style.attackMs, style.releaseMs, style.dutyPercent});
        }
        // Any voice's length will do, since EndPattern has found them equal.
        startTick += found->second.ticks.begin()->second;
    }
    reader.score.lengthMs = startTick * reader.tickMs;
    return true;
}

// The line up to its comment: a "#" that begins a word ("#" within one is a sharp).
std::string WithoutComment(const std::string& text)
{
    // "c#5/8 # bright" is cut at the second "#", as the first follows a letter.
    for (size_t at = 0; at < text.size(); ++at)
        if (text[at] == '#' && (at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]))))
            return text.substr(0, at);
    return text;
}

// Reads the line in the reader's pattern, or one of the score's own words.
bool ReadLine(ScoreReader& reader, const std::string& text)
{
    std::istringstream words(WithoutComment(text));
    std::string first;
    if (!(words >> first)) return true;
    // Inside a pattern even "title" or "song" is looked up as a voice name; only "end" leads out.
    if (!reader.openPattern.empty() && first != "end") {
        if (!reader.styles.count(first)) return reader.Fail("no such voice: " + first);
        for (std::string note; words >> note;)
            if (note != "|" && !ReadNote(reader, first, note)) return false;
        return true;
    }
    if (first == "title") {
        std::getline(words >> std::ws, reader.score.title);
        return true;
    }
    if (first == "tempo") {
        int tempo = 0;
        // A sixteenth lasts 60000 / 4 / tempo ms. 125 gives 120 ms, while 110 would give a
        // fraction and is refused, so note times stay exact.
        if (!(words >> tempo) || tempo <= 0 || 15000 % tempo != 0)
            return reader.Fail("a tempo must give a sixteenth of whole milliseconds (100, 120, 125, 150, ...)");
        reader.tickMs = 15000 / tempo;
        return true;
    }
    if (first == "voice") return ReadVoiceLine(reader, words);
    if (first == "pattern") {
        if (!(words >> reader.openPattern) || reader.patterns.count(reader.openPattern))
            return reader.Fail("a pattern needs a new name");
        // Creates the empty pattern at once, which reserves its name.
        reader.patterns[reader.openPattern];
        return true;
    }
    if (first == "end") return EndPattern(reader);
    if (first == "song") return ReadSong(reader, words);
    return reader.Fail("unknown word: " + first);
}

}  // namespace

bool ReadScore(const std::string& path, Score& score, std::string& error)
{
    ScoreReader reader;
    reader.file = path;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    for (std::string text; std::getline(in, text);) {
        ++reader.line;
        if (!ReadLine(reader, text)) {
            error = reader.error;
            return false;
        }
    }
    // Catches what no single line can show: a pattern still open at the end of the file, or no
    // song that played anything.
    if (!reader.openPattern.empty() || reader.score.lengthMs == 0) {
        error = path + ": a score needs every pattern ended and a song";
        return false;
    }
    // Copied only here, so a failed read leaves the caller's score as it was.
    score = reader.score;
    return true;
}

std::vector<std::int16_t> PlayScore(const Score& score, int rate)
{
    std::vector<std::int16_t> samples = Synthesize(score.notes, rate);
    // Synthesize stops at the end of the last note, so closing rests are added here as silence.
    // The product is taken in 64 bits because at 44100 Hz it would overflow 32 bits after about 48
    // seconds.
    samples.resize(static_cast<size_t>(std::int64_t{score.lengthMs} * rate / 1000), 0);
    return samples;
}
