// SPDX-License-Identifier: Zlib
#include "level_editor.h"

#include "bot_runs.h"
#include "level_check.h"
#include "level_code.h"
#include "level_solver.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kFramesPerSecond = 25;
// A step of the check: a state of the proof (some 30 ms on a full board), or a
// second's frames of a bot's run.
constexpr long kProofStatesPerStep = 1;
constexpr int kBotFramesPerStep = kFramesPerSecond;
// What a frame of the editor gives the check when it runs in the editor's frames.
constexpr std::chrono::milliseconds kCheckTimePerFrame{20};

// Text in the capital letters and digits the game's font draws: the rest as spaces.
std::string InFontLetters(const std::string& text)
{
    std::string shown;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        shown += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : ' ';
    }
    return shown;
}

std::vector<std::pair<int, int>> SquaresOf(const Level& level, int kind)
{
    std::vector<std::pair<int, int>> squares;
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x)
            if (level.kinds[x][y] == kind) squares.emplace_back(x, y);
    return squares;
}

CheckVerdict NotWinnable(const std::string& reason, std::vector<std::pair<int, int>> marked)
{
    CheckVerdict verdict;
    verdict.state = CheckState::NotWinnable;
    verdict.words = "NOT WINNABLE " + InFontLetters(reason);
    verdict.marked = std::move(marked);
    return verdict;
}

// What can be told of the level without a search: a start off the floor, no exit, or
// every exit shut off. None when the search must tell.
bool QuickVerdict(const Level& level, CheckVerdict& verdict)
{
    if (level.kinds[level.startX][level.startY] != CellKind::Empty) {
        verdict = NotWinnable("no start the start square is covered", {{level.startX, level.startY}});
        return true;
    }
    switch (FindExit(level)) {
    case ExitReach::NoExit: verdict = NotWinnable("no exit", {}); return true;
    case ExitReach::Unreachable:
        verdict = NotWinnable("the exit is closed off", SquaresOf(level, CellKind::Exit));
        return true;
    case ExitReach::Reachable: return false;
    }
    return false;
}

// The median of the frames of won runs, -1 without one.
int MedianFrames(std::vector<int> frames)
{
    if (frames.empty()) return -1;
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    return frames[frames.size() / 2];
}

}  // namespace

// A check's work, done in steps: the quick verdict, the proof a few states at a time,
// then the bot's runs some frames at a time, each run a step of progress. It is shared
// by the editor and, on the desktop, the thread that does it: the thread may outlive
// the edit that made the check stale, and then finishes on its own copy.
struct LevelEditor::Check {
    Level level;
    std::atomic<int> progress{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    CheckVerdict result;
    std::unique_ptr<LevelProof> proof;
    std::unique_ptr<BotRunSteps> run;
    std::vector<int> wonFrames;
    int seed = 0;  // of the run being played, 0 before the first
    enum class Stage { Start, Proving, Playing } stage = Stage::Start;

    // Every step at once, on the checker's thread.
    void Run()
    {
        while (!cancelled && !Step()) {
        }
        done = true;
    }

    // Some of the work, small enough for a frame of its own: true once it is all done.
    bool Step()
    {
        switch (stage) {
        case Stage::Start:
            if (QuickVerdict(level, result)) return true;
            proof = std::make_unique<LevelProof>(level);
            stage = Stage::Proving;
            return false;
        case Stage::Proving: return !ProveFurther();
        case Stage::Playing: return PlayFurther();
        }
        return true;
    }

    // A state of the proof: false when it fails, which ends the check.
    bool ProveFurther()
    {
        if (!proof->Step(kProofStatesPerStep)) return true;
        const LevelVerdict verdict = proof->Result();
        proof.reset();
        progress = 1;
        stage = Stage::Playing;
        if (verdict.verdict == Verdict::Winnable) return true;
        const std::string why = verdict.verdict == Verdict::Unknown ? "no proof found " + verdict.why : verdict.why;
        result = NotWinnable(why, SquaresOf(level, CellKind::Exit));
        return false;
    }

    // Some frames of the bot's runs: true once the last is over.
    bool PlayFurther()
    {
        if (!run) run = std::make_unique<BotRunSteps>(level, static_cast<unsigned>(++seed));
        if (!run->Step(kBotFramesPerStep)) return false;
        BotRun played = run->TakeRun();
        run.reset();
        if (played.won) wonFrames.push_back(played.frames);
        if (result.watchKeys.empty() || (played.won && wonFrames.size() == 1)) {
            result.watchSeed = static_cast<unsigned>(seed);
            result.watchKeys = std::move(played.keys);
        }
        progress = 1 + seed;
        if (seed < kCheckBotRuns) return false;
        Judge();
        return true;
    }

    // The verdict of a proven level: the bot's record.
    void Judge()
    {
        result.state = CheckState::Winnable;
        result.botRuns = kCheckBotRuns;
        result.botWins = static_cast<int>(wonFrames.size());
        result.medianFrames = MedianFrames(wonFrames);
        result.words = "WINNABLE BOT WON " + std::to_string(result.botWins) + " OF " + std::to_string(kCheckBotRuns);
        if (result.medianFrames >= 0)
            result.words += " MEDIAN " + std::to_string((result.medianFrames + kFramesPerSecond / 2) / kFramesPerSecond) +
                            " SECONDS";
    }
};

int KindOfPaint(Paint paint)
{
    switch (paint) {
    case Paint::Eraser: return CellKind::Empty;
    case Paint::Wall: return CellKind::Wall;
    case Paint::Crate: return CellKind::Crate;
    case Paint::Brush: return CellKind::Brush;
    case Paint::Fence: return CellKind::Fence;
    case Paint::Mine: return CellKind::Mine;
    case Paint::RangeBonus: return CellKind::RangeBonus;
    case Paint::LifeBonus: return CellKind::LifeBonus;
    case Paint::Enemy: return CellKind::Enemy;
    case Paint::Exit: return CellKind::Exit;
    case Paint::Start: return -1;
    }
    return -1;
}

Level EmptyLevel()
{
    Level level{};
    level.startX = 0;
    level.startY = 0;
    return level;
}

bool ReadEditedLevel(const std::string& source, Level& level, std::string& error)
{
    std::vector<std::string> lines;
    if (ReadLevelFile(source, lines) == LevelFileRead::Read) {
        level = ParseLevel(lines);
        return true;
    }
    if (MeantAsLevelFile(source)) {
        error = "there is no level file " + source + " that can be read";
        return false;
    }
    return DecodeLevel(source, level, error);
}

std::string LevelFileName(int number)
{
    return std::string("lvl") + LevelChar(number) + ".txt";
}

LevelEditor::LevelEditor(const Level& start, CheckPace pace) : level_(start), pace_(pace) {}

LevelEditor::~LevelEditor()
{
    if (check_) check_->cancelled = true;
    if (checker_.joinable()) checker_.join();
}

void LevelEditor::BeginStroke()
{
    inStroke_ = true;
    strokeChanged_ = false;
}

void LevelEditor::PaintAt(int x, int y, Paint paint)
{
    if (!OnBoard(x, y)) return;
    Level painted = level_;
    const int kind = KindOfPaint(paint);
    if (paint == Paint::Start) {
        painted.startX = x;
        painted.startY = y;
        painted.kinds[x][y] = CellKind::Empty;
    } else {
        painted.kinds[x][y] = kind;
    }
    if (painted.kinds == level_.kinds && painted.startX == level_.startX && painted.startY == level_.startY) return;
    if (!inStroke_ || !strokeChanged_) undo_.push_back(level_);
    strokeChanged_ = inStroke_;
    level_ = painted;
    redo_.clear();
    Changed();
}

void LevelEditor::EndStroke()
{
    inStroke_ = false;
    strokeChanged_ = false;
}

void LevelEditor::Undo()
{
    Restore(undo_, redo_);
}

void LevelEditor::Redo()
{
    Restore(redo_, undo_);
}

// Undo and redo alike: the level of the top of from comes back, and the level it
// replaces goes onto to.
void LevelEditor::Restore(std::vector<Level>& from, std::vector<Level>& to)
{
    if (from.empty()) return;
    to.push_back(level_);
    level_ = from.back();
    from.pop_back();
    EndStroke();
    Changed();
}

// Every change of the level makes it unsaved and its verdict stale.
void LevelEditor::Changed()
{
    unsaved_ = true;
    StopCheck();
    verdict_ = CheckVerdict();
}

// Leaves a running check to finish on its own: its result is of a level gone.
void LevelEditor::StopCheck()
{
    if (check_) check_->cancelled = true;
    if (checker_.joinable()) checker_.detach();
    check_.reset();
}

void LevelEditor::StartCheck()
{
    StopCheck();
    check_ = std::make_shared<Check>();
    check_->level = level_;
    verdict_ = CheckVerdict();
    verdict_.state = CheckState::Running;
    verdict_.words = "CHECKING";
    if (pace_ == CheckPace::EditorFrames) return;
    std::shared_ptr<Check> check = check_;
    checker_ = std::thread([check] { check->Run(); });
}

// Without a thread of its own the check goes on in steps, for a while at a time.
void LevelEditor::CheckFurther()
{
    if (!check_ || pace_ != CheckPace::EditorFrames) return;
    const auto until = std::chrono::steady_clock::now() + kCheckTimePerFrame;
    while (!check_->done && std::chrono::steady_clock::now() < until)
        if (check_->Step()) check_->done = true;
}

const CheckVerdict& LevelEditor::Poll()
{
    if (check_ && check_->done) {
        if (checker_.joinable()) checker_.join();
        verdict_ = check_->result;
        check_.reset();
    }
    return verdict_;
}

int LevelEditor::CheckProgress() const
{
    return check_ ? check_->progress.load() : 0;
}

bool LevelEditor::Save(const std::string& folder, std::string& name, std::string& error)
{
    if (verdict_.state != CheckState::Winnable) {
        error = "only a level proven winnable is saved";
        return false;
    }
    for (int number = kFirstMadeLevel; number <= kLastMadeLevel; ++number) {
        const std::string path = folder + "/" + LevelFileName(number);
        const WriteStep step = WriteLevelFile(path, level_, Placing::NewOnly);
        if (step == WriteStep::Done) {
            name = LevelFileName(number);
            unsaved_ = false;
            return true;
        }
        if (!(step == WriteStep::Place && errno == EEXIST)) {
            error = "the level file " + path + " cannot be written: " + std::strerror(errno);
            return false;
        }
    }
    error = "every level file name is taken";
    return false;
}
