// SPDX-License-Identifier: Zlib
#include "level_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <streambuf>

namespace {

constexpr char kZero = '0';

// Line i of the file, or an empty line when the file ends before it.
const std::string& LineOrEmpty(const std::vector<std::string>& lines, int i)
{
    static const std::string kNoLine;
    return i < static_cast<int>(lines.size()) ? lines[i] : kNoLine;
}

// Reads one line without its line feed, keeping at most kLevelLineLimit characters
// and passing over the rest of a longer one (see kLevelLineSkipLimit). False when
// the input has ended before the line began.
bool ReadCutLine(std::istream& in, std::string& line)
{
    line.clear();
    bool any = false;
    long passed = 0;
    char c;
    while (in.get(c)) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < kLevelLineLimit)
            line += c;
        else if (++passed > kLevelLineSkipLimit)
            return true;
    }
    return any;
}

// An input stream's buffer over an open file descriptor, which it closes: the level
// is read from the very file that was opened and checked.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}
    ~DescriptorBuffer() override { close(fd_); }
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    // Whether a read failed (rather than reached the file's end).
    bool Failed() const { return failed_; }

protected:
    int_type underflow() override
    {
        ssize_t got;
        do {
            got = read(fd_, bytes_, sizeof bytes_);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            failed_ = got < 0;
            return traits_type::eof();
        }
        setg(bytes_, bytes_, bytes_ + got);
        return traits_type::to_int_type(bytes_[0]);
    }

private:
    int fd_;
    bool failed_ = false;
    char bytes_[4096];
};

std::string Plural(size_t n, const char* word)
{
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

char LevelChar(int number)
{
    return static_cast<char>(static_cast<unsigned char>(kZero + (number & 0xFF)));
}

int KindOfLevelChar(char c)
{
    return static_cast<signed char>(c) - kZero;
}

bool IsRegularLevelFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

LevelFileRead ReadLevelFile(const std::string& path, std::vector<std::string>& lines)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return LevelFileRead::CannotOpen;
    DescriptorBuffer buffer(fd);
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return LevelFileRead::NotRegularFile;
    std::istream in(&buffer);
    lines = ReadLevelLines(in);
    return buffer.Failed() ? LevelFileRead::CannotRead : LevelFileRead::Read;
}

std::vector<std::string> ReadLevelLines(std::istream& in)
{
    std::vector<std::string> lines;
    std::string line;
    while (static_cast<int>(lines.size()) < kLevelLines && ReadCutLine(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

Level ParseLevel(const std::vector<std::string>& lines)
{
    Level level;
    for (int y = 0; y < kBoardHeight; ++y) {
        const std::string& row = LineOrEmpty(lines, y);
        for (int x = 0; x < kBoardWidth; ++x)
            level.kinds[x][y] = x < static_cast<int>(row.size()) ? KindOfLevelChar(row[x]) : kPaddingKind;
    }
    const std::string& start = LineOrEmpty(lines, kStartLine);
    const int x = start.size() >= 2 ? KindOfLevelChar(start[0]) : -1;
    const int y = start.size() >= 2 ? KindOfLevelChar(start[1]) : -1;
    level.startX = OnBoard(x, y) ? x : 0;
    level.startY = OnBoard(x, y) ? y : 0;
    return level;
}

std::vector<LevelProblem> LayoutProblems(const std::vector<std::string>& lines)
{
    std::vector<LevelProblem> problems;
    const int rowsGiven = std::min(static_cast<int>(lines.size()), kBoardHeight);
    for (int y = 0; y < rowsGiven; ++y) {
        const int length = static_cast<int>(lines[y].size());
        if (length < kBoardWidth)
            problems.push_back({y + 1, length + 1,
                                "row of " + Plural(length, "character") +
                                    " instead of 32, padded with walls"});
        else if (length > kRowLineMax)
            problems.push_back({y + 1, kRowLineMax + 1,
                                "row of " + Plural(length, "character") +
                                    ", more than 33; cut after 32 cells"});
    }
    const int count = static_cast<int>(lines.size());
    if (count < kLevelLines) {
        std::string mended = count < kBoardHeight ? "; the missing rows are walls" : "";
        problems.push_back({count + 1, 1,
                            "the file ends after " + Plural(count, "line") + " instead of 17" +
                                mended + "; the player starts at (0, 0)"});
    }
    return problems;
}
