// The main loop. Everything it changes lives in the global `game` (game_state.h); the
// only thing of its own is the background picture, which RunGame holds.
#include "game_loop.h"

#include "board_display.h"
#include "bombs.h"
#include "enemies.h"
#include "game_state.h"
#include "level_reader.h"

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr int kFramesPerSecond = 25;
constexpr int kBombFuse = 25;       // one second at the frame limit
constexpr int kLivesAfterExit = 3;  // the least a player starts a new level with
constexpr int kMaxLives = 30;
constexpr int kEnemyTurns = 3;      // the enemies move every third turn

// Key codes of Engine::KeyPressed that the game acts on.
constexpr int kKeyUp = 1;
constexpr int kKeyDown = 2;
constexpr int kKeyLeft = 3;
constexpr int kKeyRight = 4;
constexpr int kKeyBomb = ' ';
constexpr int kKeyQuit = 'q';
constexpr int kKeyReturn = 5;

// The first gamepad's buttons, numbered as SDL numbers those of the common pads: A lays
// a bomb, Back quits, Start is Return.
constexpr int kPadA = 0;
constexpr int kPadBack = 6;
constexpr int kPadStart = 7;

// Loads level `game.level`; the reader extends the name it is given, so each call
// gets a fresh "lvl".
void LoadCurrentLevel()
{
    std::string name = "lvl";
    LoadLevel(name, game.level);
}

void DrawBackground(Texture* background)
{
    Blit(background, kWindowWidth / 2, kWindowHeight / 2, 0, 1, 1);
}

// Waits for a key with the background drawn under every frame, testing the key before
// each update so that a key taken by this turn's update ends the wait at once. False
// when the window is closed instead.
bool WaitForKeyOverBackground(Texture* background)
{
    while (engine.KeyPressed() == 0) {
        DrawBackground(background);
        if (!engine.Update()) return false;
    }
    return true;
}

// The death screen: the word under the last board, a fresh start of lives, score and
// flame length, a key, and the same level again from its file.
bool DeathScreen(Texture* background)
{
    PrintLabel("ZGINALES");
    game.lives = 3;
    game.score = 0;
    game.blastRange = 2;
    if (!WaitForKeyOverBackground(background)) return false;
    LoadCurrentLevel();
    return true;
}

// The next-level screen, when a step runs into the Exit. The message stands after
// the board of the last turn; the background is not drawn during the wait, so only
// the first frame shows it. When the next file is missing the reader sets gameOver.
bool NextLevelScreen()
{
    ++game.level;
    if (game.lives < kLivesAfterExit) game.lives = kLivesAfterExit;
    PrintLabel("NASTEPNY");
    PrintLabel("POZIOM");
    do {
        if (!engine.Update()) return false;
    } while (engine.KeyPressed() == 0);
    LoadCurrentLevel();
    return true;
}

// A step in direction (dx, dy), already known to stay on the board.
bool Step(int dx, int dy)
{
    Cell& target = game.board[game.playerX + dx][game.playerY + dy];
    bool stepsIn = false;
    switch (target.kind) {
    case CellKind::Empty: stepsIn = target.timer <= 0; break;
    case CellKind::Exit: return NextLevelScreen();
    case CellKind::RangeBonus:
        ++game.blastRange;
        stepsIn = true;
        break;
    case CellKind::LifeBonus:
        if (game.lives < kMaxLives) ++game.lives;
        stepsIn = true;
        break;
    default: break;  // walls, crates, enemies, bombs and the rest block the way
    }
    if (stepsIn) {
        game.playerX += dx;
        game.playerY += dy;
    }
    return true;
}

void LayBomb()
{
    Cell& square = game.board[game.playerX][game.playerY];
    if (square.timer < 1) square.timer = kBombFuse;
}

// The quit key: the player's own square bursts in this turn's bomb pass, and the loop
// ends after the next update has shown that frame.
void Quit()
{
    engine.ClearText();
    Cell& square = game.board[game.playerX][game.playerY];
    square.timer = 1;
    square.kind = CellKind::Player;
    DrawBoard();
    game.lives = 0;
    game.gameOver = true;
}

}  // namespace

bool ActOnKey(int key)
{
    switch (key) {
    case kKeyUp: return game.playerY >= 1 ? Step(0, -1) : true;
    case kKeyDown: return game.playerY <= kBoardHeight - 2 ? Step(0, 1) : true;
    case kKeyLeft: return game.playerX >= 1 ? Step(-1, 0) : true;
    case kKeyRight: return game.playerX <= kBoardWidth - 2 ? Step(1, 0) : true;
    case kKeyBomb: LayBomb(); return true;
    case kKeyQuit: Quit(); return true;
    default: return true;  // any other key, and no key, does nothing
    }
}

bool PlayTurn(Texture* background)
{
    DrawBackground(background);
    if (game.lives <= 0) return DeathScreen(background);
    ++game.frameCounter;
    if (!OnBoard(game.playerX, game.playerY)) game.playerX = game.playerY = 0;
    game.key = engine.KeyPressed();
    if (!ActOnKey(game.key)) return false;
    game.board[game.playerX][game.playerY].kind = CellKind::Player;
    TickBombs();
    if (game.frameCounter >= kEnemyTurns) {
        game.frameCounter = 0;
        MoveEnemies();
    }
    engine.ClearText();
    DrawBoard();
    game.board[game.playerX][game.playerY].kind = CellKind::Empty;
    return true;
}

void GameOverScreen(Texture* background)
{
    engine << std::string("\n\t");
    PrintLabel("GAME");
    engine << std::string(" ");
    PrintLabel("OVER");
    WaitForKeyOverBackground(background);
}

int StartGame(Texture*& background)
{
    engine.SetCaption("Krummbolt v1,41");
    // Fullscreen, a larger window, screenshots and the gamepad, for the player.
    engine.EnableComforts({{kPadA, kKeyBomb}, {kPadBack, kKeyQuit}, {kPadStart, kKeyReturn}});
    if (!engine.Init(kWindowWidth, kWindowHeight, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return kExitNoWindowOrFont;
    if (!engine.TextMode("font.png", 16, 16)) return kExitNoWindowOrFont;
    engine.SetFPSLimit(kFramesPerSecond);
    background = LoadIMG("tlo.png", "");
    if (!background->IsOk()) return kExitNoBackground;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    LoadCurrentLevel();
    return kExitOk;
}

int RunGame()
{
    Texture* loaded = nullptr;
    int failure = StartGame(loaded);
    // The background stays loaded for the whole game and goes when the game does.
    std::unique_ptr<Texture> background(loaded);
    if (failure != kExitOk) return failure;
    while (engine.Update() && !game.gameOver) {
        if (!PlayTurn(background.get())) return kExitOk;  // closed during a wait: leave at once
    }
    GameOverScreen(background.get());
    return kExitOk;
}
