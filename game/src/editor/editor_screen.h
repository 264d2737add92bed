// SPDX-License-Identifier: Zlib
// The level editor on the game's engine: the board drawn as the game draws it, with a
// row of paints, the buttons and the check's verdict under it, and the mouse and the
// keys that work it. The state it shows is a LevelEditor's (level_editor.h).
//
// Keys: 0 eraser, 1 wall, 2 crate, 3 brush, 4 fence, 5 mine, 6 longer flames,
// 7 life, 8 enemy, 9 exit, s start; Ctrl+Z undo, Ctrl+Y redo, Return check, Ctrl+S
// save, Ctrl+P play (the game's keys, until the exit, the last life or q), Ctrl+W
// watch the bot's run of the check (any key or click ends it), Escape
// leave (with unsaved changes, y then leaves and any other key stays).
#ifndef KRUMMBOLT_EDITOR_SCREEN_H
#define KRUMMBOLT_EDITOR_SCREEN_H

#include <memory>
#include <optional>
#include <string>

struct EditorScreen;
class Texture;

// Edits the level of source (a level file or a code, level_editor.h's
// ReadEditedLevel), or an empty board without one or when source cannot be read (which
// is said on standard error and in the log). Saves into the working folder. The
// program's exit code (game_loop.h's).
int RunEditor(const std::optional<std::string>& source);

// The editor's frames one by one, for RunEditor and for a benchmark that feeds it events.
class EditorSession {
public:
    // The editor on source's level, as RunEditor takes it.
    explicit EditorSession(const std::optional<std::string>& source);
    ~EditorSession();
    // Opens the window, the font and the background as the game does: an exit code.
    int Open();
    // Draws the editor, or a frame of the bot's run being watched, ends the frame
    // (Engine::Update) and acts on its mouse event or key. False once the editor is left.
    bool Frame();
    // Whether the bot's run of the check is being watched (Ctrl+W, WATCH).
    bool Watching() const;

private:
    std::unique_ptr<EditorScreen> screen_;
    std::unique_ptr<Texture> background_;
    int loggedState_ = 0;
};

// The window's text cell of the board's square (x, y), and of the editor's rows, for
// the mouse: a cell is 16 pixels square, the board's top left square in column 2, row 2.
constexpr int kEditorCellPixels = 16;
constexpr int kBoardColumn = 2;
constexpr int kBoardRow = 2;
constexpr int kPaintRow = 19;    // the paints, one every second column from column 2
constexpr int kButtonRow = 21;   // UNDO REDO CHECK SAVE PLAY WATCH, each word after a blank

#endif
