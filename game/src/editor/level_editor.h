// SPDX-License-Identifier: Zlib
// The level editor's state, without a window: the level being made, the paint in hand,
// unlimited undo and redo, the check's verdict and the saving of a proven level. The
// editor's screen (editor_screen.h) draws it and feeds it the mouse and the keys.
#ifndef KRUMMBOLT_LEVEL_EDITOR_H
#define KRUMMBOLT_LEVEL_EDITOR_H

#include "level_file.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// What a click paints: a kind of cell (the Eraser paints floor), or the start square.
enum class Paint : int {
    Eraser, Wall, Crate, Brush, Fence, Mine, RangeBonus, LifeBonus, Enemy, Exit, Start,
};
constexpr int kPaintCount = static_cast<int>(Paint::Start) + 1;

// The cell kind a paint lays; the Start lays none (-1).
int KindOfPaint(Paint paint);

// A level of floor only, started in the top left corner.
Level EmptyLevel();

// The level of a level file or of a code (or link): false with the reason in error, and
// level untouched, when source is neither.
bool ReadEditedLevel(const std::string& source, Level& level, std::string& error);

// What the check found.
enum class CheckState { None, Running, Winnable, NotWinnable };

struct CheckVerdict {
    CheckState state = CheckState::None;
    std::string words;                        // the verdict in plain capital words
    std::vector<std::pair<int, int>> marked;  // the squares the verdict concerns (x, y)
    int botWins = 0;
    int botRuns = 0;
    int medianFrames = -1;                    // of the bot's won runs; -1 without one
    unsigned watchSeed = 0;                   // a run to watch: the first won (else the first)
    std::vector<int> watchKeys;               // its keys, one a frame (bot_runs.h's BotRun)
};

// The bot's runs of a check.
constexpr int kCheckBotRuns = 20;

// Where the check runs: on a thread of its own, or for a while in each CheckFurther,
// once an editor frame (for a build without threads, whose frames go on meanwhile).
// The verdict is the same.
enum class CheckPace { OwnThread, EditorFrames };

class LevelEditor {
public:
    explicit LevelEditor(const Level& start = EmptyLevel(), CheckPace pace = CheckPace::OwnThread);
    ~LevelEditor();
    LevelEditor(const LevelEditor&) = delete;
    LevelEditor& operator=(const LevelEditor&) = delete;

    const Level& level() const { return level_; }

    // Paints square (x, y). The squares painted between BeginStroke and EndStroke are
    // one step of undo. A paint that changes nothing takes no step and keeps the
    // verdict; any other ends the check and clears its verdict.
    void BeginStroke();
    void PaintAt(int x, int y, Paint paint);
    void EndStroke();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    void Undo();
    void Redo();

    // Starts the check (at the editor's pace): the proof of the board, then the bot's
    // runs. The verdict is Running until Poll sees it done.
    void StartCheck();
    // At the EditorFrames pace, takes a running check further for a while (some 20 ms,
    // for a frame of its own); at the thread's, nothing.
    void CheckFurther();
    // Takes the check's result once it is done; the verdict as it stands.
    const CheckVerdict& Poll();
    // Of a running check: its work done so far, 0 to 1 + kCheckBotRuns (the proof, then
    // each run).
    int CheckProgress() const;

    // Whether the level has changes not yet saved.
    bool Unsaved() const { return unsaved_; }

    // Writes a proven level as the next free level file in folder (after the shipped
    // levels, never over a file), and gives its name. False with the reason in error
    // when the level is not proven or no file could be made.
    bool Save(const std::string& folder, std::string& name, std::string& error);

private:
    struct Check;
    void Changed();
    void Restore(std::vector<Level>& from, std::vector<Level>& to);
    void StopCheck();

    Level level_;
    CheckPace pace_;
    std::vector<Level> undo_;
    std::vector<Level> redo_;
    bool inStroke_ = false;
    bool strokeChanged_ = false;
    bool unsaved_ = false;
    CheckVerdict verdict_;
    std::shared_ptr<Check> check_;
    std::thread checker_;
};

// The first level number a saved level may take: the shipped levels go up to 18.
constexpr int kFirstMadeLevel = 19;
// The last: its level character is "~", the last printable one.
constexpr int kLastMadeLevel = '~' - '0';

// The file name of level number n: "lvl" + its level character + ".txt".
std::string LevelFileName(int number);

#endif
