// SPDX-License-Identifier: Zlib
// Level codes: every shipped level and a table of odd level files come back from their
// codes and from the files written from them as the game reads them; the codes of the
// shipped levels and of painted ones stay short; bad codes are refused with the reason.
#include "level_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// The most characters a shipped or painted level's code may take here. It measures compactness,
// not validity: the decoder's refusal of overlong input names 2048 instead.
constexpr size_t kShortCode = 200;

// Goes through ReadLevelLines and ParseLevel, so the tests compare parsed levels and not raw text.
Level LevelOfText(const std::string& text)
{
    std::istringstream in(text);
    return ParseLevel(ReadLevelLines(in));
}

// Binary mode keeps carriage returns, which the byte-for-byte comparison with LevelFileText
// depends on. A file that cannot be opened gives empty text and no failure here.
std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The cell check is an ASSERT, so one wrong board reports its first differing cell and not up to
// 512 of them. It leaves this helper alone; the calling test goes on.
void ExpectSameLevel(const Level& expected, const Level& got, const std::string& what)
{
    EXPECT_EQ(expected.startX, got.startX) << what;
    EXPECT_EQ(expected.startY, got.startY) << what;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            ASSERT_EQ(expected.kinds[x][y], got.kinds[x][y]) << what << ", cell (" << x << ", " << y << ")";
}

// The level comes back from its code, and from the file written from the code.
void ExpectRoundTrip(const Level& level, const std::string& what)
{
    const std::string code = EncodeLevel(level);
    Level decoded{};
    std::string error;
    // Stops here on a refusal, since the comparisons below need a decoded level.
    ASSERT_TRUE(DecodeLevel(code, decoded, error)) << what << ": " << error << " (" << code << ")";
    ExpectSameLevel(level, decoded, what + ", decoded");
    // Starts from the decoded level, so the code, the text writer and the parser are checked as
    // one chain.
    ExpectSameLevel(level, LevelOfText(LevelFileText(decoded)), what + ", its file read back");
}

std::vector<std::string> ShippedLevelFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(KRUMMBOLT_LEVELS_DIR))
        if (entry.path().filename().string().rfind("lvl", 0) == 0) files.push_back(entry.path().string());
    // Directory order is unspecified. Sorting makes the files at index 0 and 1, which later tests
    // pick, the same on every run. The order is that of text, so "lvl10" would come before "lvl2".
    std::sort(files.begin(), files.end());
    return files;
}

TEST(LevelCode, EveryShippedLevelComesBackFromACodeOfAtMost200UrlSafeCharacters)
{
    const std::vector<std::string> files = ShippedLevelFiles();
    // Without this floor an empty folder would pass, as the loop would check nothing.
    ASSERT_GE(files.size(), 18u);
    for (const std::string& file : files) {
        const Level level = LevelOfText(FileText(file));
        const std::string code = EncodeLevel(level);
        EXPECT_LE(code.size(), kShortCode) << file;
        EXPECT_EQ(code[0], kLevelCodeFormat) << file;
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << file << ": " << code;
        ExpectRoundTrip(level, file);
        // A well-formed file is written back as it was.
        EXPECT_EQ(LevelFileText(level), FileText(file)) << file;
    }
}

// A row of 32 floor cells.
const std::string kFloorRow(32, '0');

// Level text of 16 floor rows, row y replaced by `row`, and the start line.
std::string FloorLevel(int y, const std::string& row, const std::string& start = "27")
{
    std::string text;
    for (int r = 0; r < kBoardHeight; ++r) text += (r == y ? row : kFloorRow) + "\n";
    return text + start + "\n";
}

TEST(LevelCode, OddLevelFilesComeBackAsTheGameReadsThem)
{
    // The NUL is added as a single char because a string literal would end at it. The 12
    // characters are padded with 20 floor cells to a full row of 32.
    const std::string odd = std::string("A .f;:9") + '\0' + "\x80\xff\x01" + '\x7f';
    const std::string returnAtEnd = std::string(31, '0') + "\rX";  // a return in column 31, then one more character
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"line ends of CR LF", [] {
             // With the return added, a row of 32 cells is 33 characters long before its line
             // feed.
             std::string text = FloorLevel(3, "55555555555555555555555555555555");
             std::string crlf;
             for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return crlf;
         }()},
        {"characters of no kind, a NUL and bytes above 127", FloorLevel(5, odd + kFloorRow.substr(odd.size()))},
        {"a carriage return as the last cell", FloorLevel(0, returnAtEnd)},
        {"a short row", FloorLevel(2, "0660")},
        {"a row longer than 33 characters", FloorLevel(15, std::string(40, '6'))},
        {"fewer lines than 17", "5555\n0000\n"},
        {"an empty file", ""},
        {"the start off the board", FloorLevel(1, kFloorRow, "P?")},
        {"the start in the last square", FloorLevel(1, kFloorRow, "O?")},
        {"a start line of one character", FloorLevel(1, kFloorRow, "5")},
    };
    // The expected level is whatever ParseLevel makes of the odd text. No particular reading is
    // fixed here, just that the code and the written file keep it.
    for (const auto& c : cases) ExpectRoundTrip(LevelOfText(c.text), c.what);
}

// Boards of the kinds a level editor paints, much as the shipped levels hold them: walls
// round the board and in a grid, floor and crates, some brush and fences, and a few
// mines, pick-ups, enemies and the exit. (Boards of random noise cannot all have short
// codes: there are more of them than codes of 200 characters.)
Level PaintedLevel(unsigned seed)
{
    // The generator's sequence is set by the standard, and taking remainders avoids the library's
    // distributions, whose results may differ between platforms. A seed thus names the same rolls
    // everywhere.
    std::mt19937 dice(seed);
    Level level;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            // Inside the border a wall stands where both coordinates are even: (2, 2) is wall, (2,
            // 3) is not.
            const bool wall = x == 0 || y == 0 || x == kBoardWidth - 1 || y == kBoardHeight - 1 ||
                              (x % 2 == 0 && y % 2 == 0);
            // Drawn for wall cells too, so changing the wall pattern does not shift the rolls of
            // the other cells.
            const unsigned roll = dice() % 100;
            // Of 100 rolls, 60 give floor, 30 crates, 6 brush and 4 fences: 59 is floor, 60 a
            // crate, 95 brush, 96 a fence.
            const int kind = roll < 60 ? CellKind::Empty : roll < 90 ? CellKind::Crate
                           : roll < 96 ? CellKind::Brush : CellKind::Fence;
            level.kinds[x][y] = wall ? CellKind::Wall : kind;
        }
    const int specials[] = {CellKind::Mine, CellKind::Mine, CellKind::RangeBonus, CellKind::RangeBonus,
                            CellKind::LifeBonus, CellKind::Enemy, CellKind::Enemy, CellKind::Enemy,
                            CellKind::Enemy, CellKind::Exit};
    // Columns 1 to 30 and rows 1 to 14 keep the border whole. A special may replace an inner wall
    // or an earlier special, so fewer than ten can remain.
    for (int kind : specials) level.kinds[1 + dice() % 30][1 + dice() % 14] = kind;
    level.startX = 1;
    level.startY = 1;
    return level;
}

TEST(LevelCode, PaintedLevelsOfEveryEditorKindComeBackFromShortCodes)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        const Level level = PaintedLevel(seed);
        const std::string what = "painted level " + std::to_string(seed);
        EXPECT_LE(EncodeLevel(level).size(), kShortCode) << what;
        ExpectRoundTrip(level, what);
    }
    Level open = PaintedLevel(1);
    // Clears rows 1 to 14 in all columns, the side walls included; just the top and bottom rows
    // stay wall.
    for (auto& column : open.kinds) std::fill(column.begin() + 1, column.end() - 1, CellKind::Empty);
    EXPECT_LE(EncodeLevel(open).size(), 40u) << "a level of mostly floor";
}

TEST(LevelCode, ALinkCarriesTheCodeAfterItsMark)
{
    const Level level = LevelOfText(FileText(ShippedLevelFiles()[1]));
    const std::string code = EncodeLevel(level);
    const std::string link = LevelLink("https://example.org/krummbolt/?x=1#old", code);
    // The old fragment is replaced, while the query before it stays.
    EXPECT_EQ(link, "https://example.org/krummbolt/?x=1#level=" + code);
    EXPECT_EQ(CodeOfLink(link), code);
    EXPECT_EQ(CodeOfLink("  " + code + "\r\n"), code);
    Level decoded{};
    std::string error;
    // DecodeLevel takes the whole link, trailing newline included, without a prior call to
    // CodeOfLink.
    ASSERT_TRUE(DecodeLevel(link + "\n", decoded, error)) << error;
    ExpectSameLevel(level, decoded, "from the link");
}

TEST(LevelCode, BadCodesAreRefusedWithTheirReasonAndLeaveTheLevelAlone)
{
    const std::string good = EncodeLevel(LevelOfText(FileText(ShippedLevelFiles()[0])));
    // The table also pins the order of checks: 3000 letters A and "hello world" both lack the
    // format mark "1", yet are refused for length and for a bad character. Positions count from 1,
    // so the "$" put in after 40 characters is at 41. The last case picks B or C, whichever surely
    // differs from the character it replaces.
    const struct {
        std::string code;
        const char* error;
    } cases[] = {
        {"", "the level code is empty"},
        {" \n", "the level code is empty"},
        {"https://example.org/#level=", "the level code is empty"},
        {std::string(3000, 'A'), "is 3000 characters long, longer than any level's (2048)"},
        {good.substr(0, 40) + "$" + good.substr(40), "a character that no code holds, \"$\" at position 41"},
        {good.substr(0, 9) + "\x01" + good.substr(10), "a character that no code holds, code 1 at position 10"},
        {"hello world", "a character that no code holds, \" \" at position 6"},
        {"2" + good.substr(1), "format \"2\", which this game cannot read (it reads \"1\")"},
        {"1", "the level code is cut short"},
        {good.substr(0, good.size() / 2), "the level code is cut short"},
        {good.substr(0, good.size() - 1), "the level code is cut short"},
        {good + "A", "goes on after its level's end"},
        {good + "AAAA", "goes on after its level's end"},
        {good + good.substr(1), "goes on after its level's end"},
        {good.substr(0, good.size() - 2) + (good[good.size() - 2] == 'B' ? "CA" : "BA"),
         "the level code is damaged: it fails its check"},
    };
    for (const auto& c : cases) {
        Level level{};
        // A mark unlike the zero of Level{}, to show that a refused code has not overwritten the
        // start.
        level.startX = 7;
        std::string error;
        EXPECT_FALSE(DecodeLevel(c.code, level, error)) << c.code;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.code << ": " << error;
        EXPECT_EQ(level.startX, 7) << c.code;
    }
}

TEST(LevelCode, EveryChangeOfOneCharacterIsRefused)
{
    const std::string good = EncodeLevel(LevelOfText(FileText(ShippedLevelFiles()[0])));
    // Begins after the format character, whose change is refused for another reason in the table
    // above. All four replacements are characters a code may hold, so the refusal cannot come from
    // the character check.
    for (size_t at = 1; at < good.size(); ++at)
        for (char replacement : {'A', 'z', '-', '7'}) {
            // Putting in the same character would leave a good code, which decodes.
            if (good[at] == replacement) continue;
            std::string changed = good;
            changed[at] = replacement;
            Level level{};
            std::string error;
            EXPECT_FALSE(DecodeLevel(changed, level, error)) << "position " << at + 1 << " made " << replacement;
        }
}

}  // namespace
