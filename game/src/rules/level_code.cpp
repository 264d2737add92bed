// SPDX-License-Identifier: Zlib
#include "level_code.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>

const char* const kLevelLinkMark = "#level=";

namespace {

// ---- Base64 with the URL-safe alphabet, without padding ----

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string ToBase64(const std::string& bytes)
{
    std::string text;
    uint32_t bits = 0;
    int held = 0;
    for (unsigned char byte : bytes) {
        bits = (bits << 8) | byte;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += kAlphabet[(bits >> held) & 63];
        }
    }
    if (held > 0) text += kAlphabet[(bits << (6 - held)) & 63];
    return text;
}

// The value of a character of the alphabet, or -1.
int Base64Value(char c)
{
    for (int value = 0; value < 64; ++value)
        if (kAlphabet[value] == c) return value;
    return -1;
}

// The bytes of text, whose characters are all of the alphabet. `exact` tells whether
// the text ends where a whole number of bytes does, as every written code does: one
// character more than that, or bits left over that are not zero, mean it does not.
std::string FromBase64(const std::string& text, bool& exact)
{
    std::string bytes;
    uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        bits = (bits << 6) | static_cast<uint32_t>(Base64Value(c));
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    exact = held < 6 && (bits & ((1u << held) - 1)) == 0;
    return bytes;
}

// ---- A carry-less range coder (Subbotin's) ----

constexpr uint32_t kTop = 1u << 24;
constexpr uint32_t kBottom = 1u << 16;  // no total of frequencies may pass this

class RangeEncoder {
public:
    // Codes the symbol that takes [cumulative, cumulative + frequency) of total.
    void Encode(uint32_t cumulative, uint32_t frequency, uint32_t total)
    {
        range_ /= total;
        low_ += cumulative * range_;
        range_ *= frequency;
        while (NeedsShift(low_, range_)) {
            bytes_ += static_cast<char>(low_ >> 24);
            low_ <<= 8;
            range_ <<= 8;
        }
    }

    // The bytes, with the four that pin the last symbol down.
    std::string Finish()
    {
        for (int i = 0; i < 4; ++i) {
            bytes_ += static_cast<char>(low_ >> 24);
            low_ <<= 8;
        }
        return bytes_;
    }

    // Whether the top byte is settled (or the range so small that it is cut down to
    // where it is), so that it goes out. The decoder asks the same at the same points.
    static bool NeedsShift(uint32_t low, uint32_t& range)
    {
        if ((low ^ (low + range)) < kTop) return true;
        if (range >= kBottom) return false;
        range = (0u - low) & (kBottom - 1);
        return true;
    }

private:
    uint32_t low_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    std::string bytes_;
};

class RangeDecoder {
public:
    explicit RangeDecoder(const std::string& bytes) : bytes_(bytes)
    {
        for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | NextByte();
    }

    // The value below total that the next symbol was coded at; false when the bytes
    // can be no code's, as no symbol lies there.
    bool Peek(uint32_t total, uint32_t& value)
    {
        range_ /= total;
        value = (code_ - low_) / range_;
        return value < total;
    }

    // Takes the symbol found by Peek, which lies in [cumulative, cumulative + frequency).
    void Take(uint32_t cumulative, uint32_t frequency)
    {
        low_ += cumulative * range_;
        range_ *= frequency;
        while (RangeEncoder::NeedsShift(low_, range_)) {
            code_ = (code_ << 8) | NextByte();
            low_ <<= 8;
            range_ <<= 8;
        }
    }

    // A value coded evenly among total; false as Peek.
    bool Uniform(uint32_t total, uint32_t& value)
    {
        if (!Peek(total, value)) return false;
        Take(value, 1);
        return true;
    }

    // Whether more bytes were wanted than there are: the code was cut.
    bool RanOut() const { return read_ > bytes_.size(); }
    // Whether bytes are left that no symbol took.
    bool BytesLeft() const { return read_ < bytes_.size(); }
    // Whether the last four bytes are those the encoder ends with after these symbols:
    // of all the endings that would decode alike, only its own is taken, so that a
    // level has one code.
    bool EndsAsEncoded() const { return code_ == low_; }

private:
    // The next byte, or 0 past the end (which RanOut then tells).
    uint32_t NextByte()
    {
        const size_t at = read_++;
        return at < bytes_.size() ? static_cast<unsigned char>(bytes_[at]) : 0;
    }

    const std::string& bytes_;
    size_t read_ = 0;
    uint32_t code_ = 0;
    uint32_t low_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
};

// ---- The model of the cells ----

// A cell's symbol: kinds 0 to 11 as themselves, then the re-arming mine, then any
// other byte, which follows in full.
constexpr int kKnownKinds = CellKind::LifeBonus + 1;
constexpr int kRearmSymbol = kKnownKinds;
constexpr int kOtherSymbol = kKnownKinds + 1;
constexpr int kSymbols = kKnownKinds + 2;
constexpr int kFirstCell = kSymbols;     // what the first cell follows, being none
constexpr int kContexts = 2 * (kSymbols + 1);
constexpr uint32_t kStep = 6;            // what a symbol seen adds to its count
constexpr uint32_t kLineFeed = '\n';
constexpr uint32_t kOtherBytes = 255;    // every byte but the line feed

int SymbolOf(int kind)
{
    if (kind >= 0 && kind < kKnownKinds) return kind;
    return kind == CellKind::MineRearm ? kRearmSymbol : kOtherSymbol;
}

int KindOfSymbol(int symbol)
{
    return symbol == kRearmSymbol ? CellKind::MineRearm : symbol;
}

// The byte of a level file that gives the kind.
uint32_t ByteOfKind(int kind)
{
    return static_cast<unsigned char>(LevelChar(kind));
}

// The context a cell is coded in: the symbol of the cell before it in reading order
// (or kFirstCell), and whether the cell two rows up is a wall, as it is in the grid of
// walls at every other square that many boards are built on.
int ContextOf(const Level& level, int x, int y, int previous)
{
    const bool gridWall = y >= 2 && level.kinds[x][y - 2] == CellKind::Wall;
    return 2 * previous + (gridWall ? 1 : 0);
}

// How often each symbol has come in each context so far, from a count of 1 each, so
// that the coder adapts to the level as it goes.
class CellModel {
public:
    CellModel()
    {
        for (auto& counts : counts_) counts.fill(1);
    }

    uint32_t Total(int context) const
    {
        uint32_t total = 0;
        for (uint32_t count : counts_[context]) total += count;
        return total;
    }

    uint32_t Cumulative(int context, int symbol) const
    {
        uint32_t below = 0;
        for (int s = 0; s < symbol; ++s) below += counts_[context][s];
        return below;
    }

    uint32_t Frequency(int context, int symbol) const { return counts_[context][symbol]; }

    // The symbol whose share of the context holds value.
    int SymbolAt(int context, uint32_t value) const
    {
        int symbol = 0;
        while (value >= counts_[context][symbol]) value -= counts_[context][symbol++];
        return symbol;
    }

    void Saw(int context, int symbol) { counts_[context][symbol] += kStep; }

private:
    std::array<std::array<uint32_t, kSymbols>, kContexts> counts_;
};

// CRC-16/CCITT of the start square and the cells' bytes in reading order.
uint16_t LevelCheck(const Level& level)
{
    uint16_t crc = 0xFFFF;
    const auto add = [&crc](uint32_t byte) {
        crc ^= static_cast<uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    };
    add(static_cast<uint32_t>(level.startX));
    add(static_cast<uint32_t>(level.startY));
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x) add(ByteOfKind(level.kinds[x][y]));
    return crc;
}

// Reads the cells and the check after the start square; false when the bytes can be
// no code's.
bool DecodeCells(RangeDecoder& decoder, Level& level)
{
    CellModel model;
    int previous = kFirstCell;
    for (int y = 0; y < kBoardHeight; ++y) {
        for (int x = 0; x < kBoardWidth; ++x) {
            const int context = ContextOf(level, x, y, previous);
            uint32_t value = 0;
            if (!decoder.Peek(model.Total(context), value)) return false;
            const int symbol = model.SymbolAt(context, value);
            decoder.Take(model.Cumulative(context, symbol), model.Frequency(context, symbol));
            model.Saw(context, symbol);
            previous = symbol;
            int kind = KindOfSymbol(symbol);
            if (symbol == kOtherSymbol) {
                uint32_t byte = 0;
                if (!decoder.Uniform(kOtherBytes, byte)) return false;
                kind = KindOfLevelChar(static_cast<char>(byte < kLineFeed ? byte : byte + 1));
            }
            level.kinds[x][y] = kind;
        }
    }
    return true;
}

// The code's text without its format character, or false with the error.
bool CheckText(const std::string& code, std::string& error)
{
    if (code.empty()) {
        error = "the level code is empty";
        return false;
    }
    if (code.size() > kLevelCodeMaxLength) {
        error = "the level code is " + std::to_string(code.size()) + " characters long, longer than any level's (" +
                std::to_string(kLevelCodeMaxLength) + ")";
        return false;
    }
    for (size_t at = 0; at < code.size(); ++at) {
        if (Base64Value(code[at]) >= 0) continue;
        const unsigned char c = static_cast<unsigned char>(code[at]);
        const std::string shown = std::isprint(c) ? "\"" + std::string(1, code[at]) + "\"" : "code " + std::to_string(c);
        error = "the level code holds a character that no code holds, " + shown + " at position " +
                std::to_string(at + 1);
        return false;
    }
    if (code[0] != kLevelCodeFormat) {
        error = std::string("the level code is of format \"") + code[0] + "\", which this game cannot read (it reads \"" +
                kLevelCodeFormat + "\")";
        return false;
    }
    return true;
}

}  // namespace

std::string EncodeLevel(const Level& level)
{
    RangeEncoder encoder;
    encoder.Encode(static_cast<uint32_t>(level.startX), 1, kBoardWidth);
    encoder.Encode(static_cast<uint32_t>(level.startY), 1, kBoardHeight);
    CellModel model;
    int previous = kFirstCell;
    for (int y = 0; y < kBoardHeight; ++y) {
        for (int x = 0; x < kBoardWidth; ++x) {
            const int context = ContextOf(level, x, y, previous);
            const int kind = level.kinds[x][y];
            const int symbol = SymbolOf(kind);
            encoder.Encode(model.Cumulative(context, symbol), model.Frequency(context, symbol), model.Total(context));
            model.Saw(context, symbol);
            previous = symbol;
            if (symbol == kOtherSymbol) {
                const uint32_t byte = ByteOfKind(kind);
                encoder.Encode(byte < kLineFeed ? byte : byte - 1, 1, kOtherBytes);
            }
        }
    }
    const uint16_t check = LevelCheck(level);
    encoder.Encode(check >> 8, 1, 256);
    encoder.Encode(check & 0xFF, 1, 256);
    return kLevelCodeFormat + ToBase64(encoder.Finish());
}

std::string LevelLink(const std::string& base, const std::string& code)
{
    return base.substr(0, base.find('#')) + kLevelLinkMark + code;
}

bool MeantAsLevelFile(const std::string& text)
{
    const bool txt = text.size() > 4 && text.compare(text.size() - 4, 4, ".txt") == 0;
    return text.find(kLevelLinkMark) == std::string::npos && (txt || text.find('/') != std::string::npos);
}

std::string CodeOfLink(const std::string& codeOrLink)
{
    const size_t mark = codeOrLink.find(kLevelLinkMark);
    std::string code = mark == std::string::npos ? codeOrLink : codeOrLink.substr(mark + std::string(kLevelLinkMark).size());
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!code.empty() && isSpace(code.back())) code.pop_back();
    size_t first = 0;
    while (first < code.size() && isSpace(code[first])) ++first;
    return code.substr(first);
}

bool DecodeLevel(const std::string& codeOrLink, Level& level, std::string& error)
{
    const std::string code = CodeOfLink(codeOrLink);
    if (!CheckText(code, error)) return false;
    bool exact = false;
    const std::string bytes = FromBase64(code.substr(1), exact);
    RangeDecoder decoder(bytes);
    Level read;
    uint32_t startX = 0, startY = 0, checkHigh = 0, checkLow = 0;
    const bool coded = decoder.Uniform(kBoardWidth, startX) && decoder.Uniform(kBoardHeight, startY) &&
                       DecodeCells(decoder, read) && decoder.Uniform(256, checkHigh) && decoder.Uniform(256, checkLow);
    read.startX = static_cast<int>(startX);
    read.startY = static_cast<int>(startY);
    if (decoder.RanOut()) {
        error = "the level code is cut short";
        return false;
    }
    if (coded && (decoder.BytesLeft() || !exact)) {
        error = "the level code goes on after its level's end";
        return false;
    }
    if (!coded || !decoder.EndsAsEncoded() || ((checkHigh << 8) | checkLow) != LevelCheck(read)) {
        error = "the level code is damaged: it fails its check";
        return false;
    }
    level = read;
    return true;
}

std::string LevelFileText(const Level& level)
{
    std::string text;
    for (int y = 0; y < kBoardHeight; ++y) {
        for (int x = 0; x < kBoardWidth; ++x) text += LevelChar(level.kinds[x][y]);
        if (text.back() == '\r') text += '0';
        text += '\n';
    }
    text += LevelChar(level.startX);
    text += LevelChar(level.startY);
    text += '\n';
    return text;
}

WriteStep WriteLevelFile(const std::string& path, const Level& level, Placing placing)
{
    const std::string text = LevelFileText(level);
    const auto fill = [&text](const std::string& beside) {
        std::ofstream out(beside, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        return static_cast<bool>(out);
    };
    return WriteBesideAndRename(path, fill, placing);
}
