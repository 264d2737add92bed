// SPDX-License-Identifier: Zlib
#include "editor_screen.h"

#include "board_display.h"
#include "bot_runs.h"
#include "demo.h"
#include "game_engine.h"
#include "game_loop.h"
#include "game_sounds.h"
#include "level_code.h"
#include "level_editor.h"
#include "level_solver.h"
#include "turn_rules.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <sstream>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr int kFramesPerSecond = 25;
constexpr int kBlinkFrames = 8;  // a marked square shows "O" for half of every 8 frames

// The keys of the editor: none is a key of the game's play.
constexpr int kKeyUndo = 'z' & 0x1f;  // Ctrl+Z
constexpr int kKeyRedo = 'y' & 0x1f;  // Ctrl+Y
constexpr int kKeySave = 's' & 0x1f;  // Ctrl+S
constexpr int kKeyPlay = 'p' & 0x1f;  // Ctrl+P
constexpr int kKeyWatch = 'w' & 0x1f;  // Ctrl+W
constexpr int kKeyStart = 's';

// The words of each paint, as the row under the paints names the one in hand.
const char* const kPaintNames[kPaintCount] = {"ERASER", "WALL",  "CRATE", "BRUSH", "FENCE", "MINE",
                                              "FLAME",  "LIFE",  "ENEMY", "EXIT",  "START"};

enum class Button { Undo, Redo, Check, Save, Play, Watch, Share };
const char* const kButtonNames[] = {"UNDO", "REDO", "CHECK", "SAVE", "PLAY", "WATCH", "SHARE"};

// The web page has no threads, keeps no level file a player could find, and shares a
// proven level as a link; the level in the making is kept in the page's storage.
#ifdef __EMSCRIPTEN__
constexpr CheckPace kCheckPace = CheckPace::EditorFrames;
constexpr Button kKeepButton = Button::Share;  // Ctrl+S
constexpr const char* kKeptLevelFile = "edited-level.txt";
#else
constexpr CheckPace kCheckPace = CheckPace::OwnThread;
constexpr Button kKeepButton = Button::Save;
constexpr const char* kKeptLevelFile = nullptr;
#endif

// The buttons in their row: on the web Share, once the check has proven the level, in
// the place of Save.
std::vector<Button> ShownButtons(const CheckVerdict& verdict)
{
    if (kKeepButton == Button::Save)
        return {Button::Undo, Button::Redo, Button::Check, Button::Save, Button::Play, Button::Watch};
    std::vector<Button> shown{Button::Undo, Button::Redo, Button::Check, Button::Play, Button::Watch};
    if (verdict.state == CheckState::Winnable) shown.push_back(Button::Share);
    return shown;
}

const char* NameOf(Button button)
{
    return kButtonNames[static_cast<int>(button)];
}

void Put(const std::string& piece)
{
    engine << piece;
}

// Words in the font's letters and digits, each after a blank as PrintLabel puts it.
void PrintWords(const std::string& text)
{
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (std::isdigit(static_cast<unsigned char>(word[0])))
            PrintNumber(std::atoi(word.c_str()));
        else
            PrintLabel(word);
    }
}

}  // namespace

// The bot's run of the check being watched: a match with the run's own dice, played
// with the run's keys, one a frame, so that it plays as it did.
struct WatchedRun {
    Match match;
    std::vector<int> keys;
    size_t next = 0;  // the key of the next frame
    unsigned seed = 0;
};

// What the editor's screen holds besides the editor: the paint in hand, the mouse's
// last square in a stroke, a message, whether leaving waits for a yes, and the bot's
// run while it is watched.
struct EditorScreen {
    LevelEditor editor;
    Paint paint = Paint::Wall;
    bool buttonHeld = false;
    bool strokeOnBoard = false;  // a stroke that starts off the board paints nothing
    int lastX = -1;
    int lastY = -1;
    std::string message;
    bool askingToLeave = false;
    int frame = 0;
    Texture* background = nullptr;  // the session's
    std::optional<WatchedRun> watched;

    std::string keptText;  // the level as last kept in kKeptLevelFile

    explicit EditorScreen(const Level& level) : editor(level, kCheckPace) {}
};

namespace {

// The glyph of a square of the edited level: the start shows the player.
char SquareGlyph(const EditorScreen& screen, const CheckVerdict& verdict, int x, int y)
{
    const Level& level = screen.editor.level();
    const bool blinkOn = screen.frame % kBlinkFrames < kBlinkFrames / 2;
    for (const auto& square : verdict.marked)
        if (square.first == x && square.second == y && blinkOn) return 'O';
    Cell cell;
    cell.kind = x == level.startX && y == level.startY ? CellKind::Player : level.kinds[x][y];
    return CellGlyph(cell);
}

void DrawBoardRows(const EditorScreen& screen, const CheckVerdict& verdict)
{
    Put("\n\t");
    for (int i = 0; i < kBoardWidth + 2; ++i) Put("R");
    Put("\n");
    for (int y = 0; y < kBoardHeight; ++y) {
        Put("\t");
        Put("R");
        for (int x = 0; x < kBoardWidth; ++x) Put(std::string(1, SquareGlyph(screen, verdict, x, y)));
        Put("R");
        Put("\n");
    }
    Put("\t");
    for (int i = 0; i < kBoardWidth + 2; ++i) Put("R");
    Put("\n");
}

// The row of paints, each glyph after a blank, then the name of the one in hand.
void DrawPaints(const EditorScreen& screen, const CheckVerdict& verdict)
{
    Put("\t");
    for (int i = 0; i < kPaintCount; ++i) {
        Put(" ");
        Cell cell;
        cell.kind = static_cast<Paint>(i) == Paint::Start ? CellKind::Player : KindOfPaint(static_cast<Paint>(i));
        Put(std::string(1, CellGlyph(cell)));
    }
    Put("\n\t");
    PrintLabel(kPaintNames[static_cast<int>(screen.paint)]);
    Put("\n\t");
    for (Button button : ShownButtons(verdict)) PrintLabel(NameOf(button));
    Put("\n\t");
}

void DrawScreen(EditorScreen& screen, const CheckVerdict& verdict, Texture* background)
{
    Blit(background, kWindowWidth / 2, kWindowHeight / 2, 0, 1, 1);
    engine.ClearText();
    DrawBoardRows(screen, verdict);
    DrawPaints(screen, verdict);
    if (verdict.state == CheckState::Running)
        PrintWords("CHECKING " + std::to_string(screen.editor.CheckProgress()) + " OF " +
                   std::to_string(1 + kCheckBotRuns));
    else
        PrintWords(screen.message);
    Put("\n\t");
    PrintWords(verdict.words);
}

// Says a verdict once, in the log, when the check has given it.
void LogVerdict(const CheckVerdict& verdict, int& logged)
{
    if (static_cast<int>(verdict.state) == logged) return;
    logged = static_cast<int>(verdict.state);
    if (verdict.state == CheckState::Winnable || verdict.state == CheckState::NotWinnable)
        std::printf("Editor check: %s\n", verdict.words.c_str());
}

void SaveLevel(EditorScreen& screen)
{
    std::string name, error;
    if (!screen.editor.Save(".", name, error)) {
        screen.message = "NOT SAVED";
        std::printf("Editor: the level is not saved: %s\n", error.c_str());
        return;
    }
    const std::string code = EncodeLevel(screen.editor.level());
    screen.message = "SAVED AS LVL " + name.substr(3, 1) + " CODE IN LOG";
    std::printf("Editor: saved as %s, code %s\n", name.c_str(), code.c_str());
    std::fprintf(stderr, "krummbolt: the level is saved as %s; its code: %s\n", name.c_str(), code.c_str());
}

// How a play of the level ended.
enum class PlayEnd { Won, Lost, Left, Closed };

// The maker plays the level at once, as the game plays a level from its start, with
// its sounds; the exit, the last life lost or the quit key ends it. The editor's level
// is not touched.
PlayEnd PlayLevel(const Level& level, Texture* background)
{
    game = StartOf(level, true);
    bool won = false;
    const TurnHooks hooks{[&won] {
                              won = true;
                              return false;
                          },
                          [] {
                              engine.ClearText();
                              DrawBoard(game);
                          }};
    while (engine.Update()) {
        Blit(background, kWindowWidth / 2, kWindowHeight / 2, 0, 1, 1);
        if (game.gameOver) return PlayEnd::Left;  // the quit key, which also takes the lives
        if (game.lives <= 0) return PlayEnd::Lost;
        if (!PlayFrame(TurnKey(engine.KeyPressed()), hooks)) return won ? PlayEnd::Won : PlayEnd::Left;
        PlayTurnSounds();
    }
    return PlayEnd::Closed;  // the editor's next frame asks about it
}

void Play(EditorScreen& screen)
{
    const char* const words[] = {"YOU WON", "YOU LOST", "", ""};
    const char* const logged[] = {"won", "lost", "left", "closed"};
    const PlayEnd end = PlayLevel(screen.editor.level(), screen.background);
    screen.message = words[static_cast<int>(end)];
    std::printf("Editor: played the level, %s\n", logged[static_cast<int>(end)]);
}

bool KeepsOpen(EditorScreen& screen);

// Starts watching the bot's run of the check, from the editor's next frame on.
void Watch(EditorScreen& screen)
{
    const CheckVerdict& verdict = screen.editor.Poll();
    if (verdict.state != CheckState::Winnable || verdict.watchKeys.empty()) {
        screen.message = "CHECK IT FIRST";
        return;
    }
    screen.watched = WatchedRun{BotRunMatch(screen.editor.level(), verdict.watchSeed), verdict.watchKeys, 0,
                                verdict.watchSeed};
    screen.message.clear();
}

// Ends the watch: the editor shows its level again.
void EndWatch(EditorScreen& screen, bool closed)
{
    std::printf("Editor: watched the bot's run %u%s\n", screen.watched->seed, closed ? ", closed" : "");
    screen.watched.reset();
}

// One frame of the watched run, drawn as the game draws a turn; the run's exit or its
// last key, any key or click, or a close of the window ends the watch. False when the
// window is closed and the editor is left.
bool WatchFrame(EditorScreen& screen, Texture* background)
{
    WatchedRun& run = *screen.watched;
    const TurnHooks hooks{[] { return false; },
                          [&run] {
                              engine.ClearText();
                              DrawBoard(run.match);
                          }};
    Blit(background, kWindowWidth / 2, kWindowHeight / 2, 0, 1, 1);
    const bool runGoesOn = run.next < run.keys.size() && PlayFrame(run.match, run.keys[run.next++], hooks);
    if (!engine.Update()) {
        EndWatch(screen, true);
        return KeepsOpen(screen);
    }
    if (!runGoesOn || engine.KeyPressed() != KeyNone || engine.event.type == SDL_MOUSEBUTTONDOWN)
        EndWatch(screen, false);
    return true;
}

#ifdef __EMSCRIPTEN__
// Puts the link that plays the level into the page's address bar and, where the
// browser allows it, onto the clipboard; the page shows it either way.
EM_JS(void, ShareLevelLink, (const char* code), {
    const link = location.origin + location.pathname + "#level=" + UTF8ToString(code);
    history.replaceState(null, "", link);
    const shown = (copied) => Module["showSharedLink"] && Module["showSharedLink"](link, copied);
    const copy = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject(new Error("no clipboard"));
    copy.then(() => shown(true), () => shown(false));
});
#else
void ShareLevelLink(const char*) {}  // the desktop shows no Share
#endif

// Shares a proven level as a link that plays it.
void Share(EditorScreen& screen)
{
    if (screen.editor.Poll().state != CheckState::Winnable) {
        screen.message = "CHECK IT FIRST";
        return;
    }
    const std::string code = EncodeLevel(screen.editor.level());
    ShareLevelLink(code.c_str());
    screen.message = "LINK IN THE ADDRESS BAR";
    std::printf("Editor: shared as #level=%s\n", code.c_str());
}

void Press(EditorScreen& screen, Button button)
{
    switch (button) {
    case Button::Undo: screen.editor.Undo(); break;
    case Button::Redo: screen.editor.Redo(); break;
    case Button::Check: screen.editor.StartCheck(); break;
    case Button::Save: SaveLevel(screen); break;
    case Button::Play: Play(screen); break;
    case Button::Watch: Watch(screen); break;
    case Button::Share: Share(screen); break;
    }
}

// The shown button whose word holds text column `column`, if any.
bool ButtonAt(const CheckVerdict& verdict, int column, Button& button)
{
    int start = 1;  // after the tab
    for (Button shown : ShownButtons(verdict)) {
        const int wordStart = start + 1;
        const int wordEnd = wordStart + static_cast<int>(std::string(NameOf(shown)).size());
        if (column >= wordStart && column < wordEnd) {
            button = shown;
            return true;
        }
        start = wordEnd;
    }
    return false;
}

// A press of the mouse outside the board: a paint or a button under it.
void ClickOffBoard(EditorScreen& screen, int column, int row)
{
    const int paint = (column - kBoardColumn) / 2;
    if (row == kPaintRow && column >= kBoardColumn && (column - kBoardColumn) % 2 == 0 && paint < kPaintCount)
        screen.paint = static_cast<Paint>(paint);
    Button button;
    if (row == kButtonRow && ButtonAt(screen.editor.Poll(), column, button)) Press(screen, button);
}

// Paints every square on the straight way from the last square of the stroke to
// (x, y), so that a quick drag leaves no gaps.
void PaintStrokeTo(EditorScreen& screen, int x, int y)
{
    if (screen.lastX < 0) {
        screen.editor.PaintAt(x, y, screen.paint);
    } else {
        const int steps = std::max(std::abs(x - screen.lastX), std::abs(y - screen.lastY));
        for (int i = 1; i <= steps; ++i)
            screen.editor.PaintAt(screen.lastX + (x - screen.lastX) * i / steps,
                                  screen.lastY + (y - screen.lastY) * i / steps, screen.paint);
    }
    screen.lastX = x;
    screen.lastY = y;
}

// The stroke at window pixel (x, y): its square painted, or, at the press that starts
// it off the board, the paint or button there clicked.
void StrokeAt(EditorScreen& screen, int pixelX, int pixelY, bool starts)
{
    const int column = pixelX / kEditorCellPixels, row = pixelY / kEditorCellPixels;
    const int x = column - kBoardColumn, y = row - kBoardRow;
    if (starts) {
        screen.editor.BeginStroke();
        screen.lastX = screen.lastY = -1;
        screen.strokeOnBoard = OnBoard(x, y);
        if (!screen.strokeOnBoard) ClickOffBoard(screen, column, row);
    }
    if (screen.strokeOnBoard && OnBoard(x, y)) PaintStrokeTo(screen, x, y);
}

// The mouse of this frame, by its events, which come one a frame in their order, so
// that a click quicker than a frame still paints: a press of the left button starts a
// stroke, its release ends it, and in between the stroke follows the mouse.
void FollowMouse(EditorScreen& screen)
{
    const SDL_Event& event = engine.event;
    const bool left = event.button.button == SDL_BUTTON_LEFT;
    if (event.type == SDL_MOUSEBUTTONDOWN && left) {
        screen.buttonHeld = true;
        StrokeAt(screen, event.button.x, event.button.y, true);
    } else if (event.type == SDL_MOUSEBUTTONUP && left && screen.buttonHeld) {
        StrokeAt(screen, event.button.x, event.button.y, false);
        screen.editor.EndStroke();
        screen.buttonHeld = false;
    } else if (screen.buttonHeld) {
        StrokeAt(screen, engine.mouse.x, engine.mouse.y, false);
    }
}

// A key of the editor. False when it leaves the editor.
bool ActOnEditorKey(EditorScreen& screen, int key)
{
    if (key == KeyNone) return true;
    if (screen.askingToLeave) {
        screen.askingToLeave = false;
        screen.message.clear();
        return key != 'y';
    }
    if (key >= '0' && key <= '9') screen.paint = static_cast<Paint>(key - '0');
    if (key == kKeyStart) screen.paint = Paint::Start;
    if (key == kKeyUndo) Press(screen, Button::Undo);
    if (key == kKeyRedo) Press(screen, Button::Redo);
    if (key == KeyReturn) Press(screen, Button::Check);
    if (key == kKeySave) Press(screen, kKeepButton);
    if (key == kKeyPlay) Press(screen, Button::Play);
    if (key == kKeyWatch) Press(screen, Button::Watch);
    if (key == KeyEscape) {
        if (!screen.editor.Unsaved() || kKeptLevelFile) return false;  // a kept level is never lost
        screen.askingToLeave = true;
        screen.message = "UNSAVED CHANGES PRESS Y TO LEAVE";
    }
    return true;
}

// The level the editor starts with: source's, or an empty board when it has none or
// cannot be read.
Level StartingLevel(const std::optional<std::string>& source)
{
    Level level = EmptyLevel();
    std::string error;
    if (!source || ReadEditedLevel(*source, level, error)) return level;
    std::fprintf(stderr, "krummbolt: the level cannot be edited: %s. The editor starts with an empty board.\n",
                 error.c_str());
    std::printf("Error editing the level of --edit: %s!\n", error.c_str());
    return EmptyLevel();
}

// Keeps the level in kKeptLevelFile, whole, whenever it has changed (the page keeps
// the file in its storage), where the build keeps one.
void KeepLevel(EditorScreen& screen)
{
    if (!kKeptLevelFile) return;
    const std::string text = LevelFileText(screen.editor.level());
    if (text == screen.keptText) return;
    screen.keptText = text;
    if (WriteLevelFile(kKeptLevelFile, screen.editor.level()) != WriteStep::Done)
        std::printf("Editor: the level cannot be kept in %s: %s\n", kKeptLevelFile, std::strerror(errno));
}

// A close of the window with unsaved changes is asked about as Escape is.
bool KeepsOpen(EditorScreen& screen)
{
    if (!screen.editor.Unsaved() || screen.askingToLeave) return false;
    engine.quit = false;
    return ActOnEditorKey(screen, KeyEscape);
}

}  // namespace

EditorSession::EditorSession(const std::optional<std::string>& source)
    : screen_(std::make_unique<EditorScreen>(StartingLevel(source)))
{
}

EditorSession::~EditorSession() = default;

int EditorSession::Open()
{
    engine.SetCaption(GameCaption() + " (editor)");
    engine.EnableComforts({});
    if (!engine.Init(kWindowWidth, kWindowHeight, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return kExitNoWindowOrFont;
    if (!engine.TextMode("font.png", 16, 16)) return kExitNoWindowOrFont;
    engine.SetFPSLimit(kFramesPerSecond);
    background_.reset(LoadIMG("tlo.png", ""));
    if (!background_->IsOk()) return kExitNoBackground;
    screen_->background = background_.get();
    OpenGameSounds();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    std::printf("Editor: started\n");
    return kExitOk;
}

bool EditorSession::Frame()
{
    EditorScreen& screen = *screen_;
    if (screen.watched) return WatchFrame(screen, background_.get());
    ++screen.frame;
    screen.editor.CheckFurther();
    const CheckVerdict& verdict = screen.editor.Poll();
    LogVerdict(verdict, loggedState_);
    DrawScreen(screen, verdict, background_.get());
    if (!engine.Update() && !KeepsOpen(screen)) return false;
    FollowMouse(screen);
    const bool open = ActOnEditorKey(screen, engine.KeyPressed());
    KeepLevel(screen);
    return open;
}

bool EditorSession::Watching() const
{
    return screen_->watched.has_value();
}

int RunEditor(const std::optional<std::string>& source)
{
    EditorSession session(source);
    const int failure = session.Open();
    if (failure != kExitOk) return failure;
    while (session.Frame()) {
    }
    std::printf("Editor: closed\n");
    return kExitOk;
}
