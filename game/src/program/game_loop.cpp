// SPDX-License-Identifier: Zlib
// The main loop. Everything it changes lives in the global `game` (game_data.h); the
// only thing of its own is the background picture, which RunGame holds.
#include "game_loop.h"

#include "board_display.h"
#include "demo.h"
#include "game_engine.h"
#include "game_music.h"
#include "game_sounds.h"
#include "generated_levels.h"
#include "level_reader.h"
#include "pause.h"
#include "player_progress.h"
#include "progress_screens.h"
#include "turn_rules.h"

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr int kFramesPerSecond = 25;
constexpr int kLivesAfterExit = 3;  // the least a player starts a new level with

// The first gamepad's buttons, numbered as SDL numbers those of the common pads: A lays
// a bomb, Back quits, Start is Return.
constexpr int kPadA = 0;
constexpr int kPadBack = 6;
constexpr int kPadStart = 7;

// Loads level `game.level`, with its clock started: a generated level, the level chosen
// to be played, or else the level's file (the reader extends the name it is given, so
// each call gets a fresh "lvl").
void LoadCurrentLevel()
{
    if (PlaysGeneratedLevels()) {
        engine.ClearText();
        LoadGeneratedLevel(game, game.level);
    } else if (PlaysChosenLevel()) {
        LoadChosenLevel(game.level);
    } else {
        std::string name = "lvl";
        LoadLevel(name, game.level);
    }
    StartLevelClock(game.score);
    if (!game.gameOver) PlayLevelMusic(game.level);
}

// The key of this frame for the game, once a volume key has been taken: that reaches
// neither the turn nor a screen that waits for any key.
int PlayersKey()
{
    FollowGameMusic();
    const int key = engine.KeyPressed();
    if (!TakeVolumeKey(key)) return key;
    engine.event.type = 0;
    return KeyNone;
}

// Goes to another level than the next one, from the offer of a returning player.
void GoToLevel(int level)
{
    game.level = level;
    LoadCurrentLevel();
}

// Waits for a key with the background drawn under every frame, testing the key before
// each update so that a key taken by this turn's update ends the wait at once. False
// when the window is closed instead, or the key ends a demo.
bool WaitForKeyOverBackground(Texture* background)
{
    for (int frames = 0; !PauseOver(PlayersKey(), engine.event, frames); ++frames) {
        DrawBackground(background);
        if (!engine.Update()) return false;
    }
    return !EndsDemo(engine.event);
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

// The wait of a screen whose words stand after the board of the last turn, then the
// next level. The background is not drawn during the wait, so only the first frame
// shows it. When the next file is missing the reader sets gameOver. False when the
// window is closed during the wait, or its key ends a demo.
bool WaitThenNextLevel()
{
    ++game.level;
    if (game.lives < kLivesAfterExit) game.lives = kLivesAfterExit;
    int frames = 0;
    do {
        if (!engine.Update()) return false;
    } while (!PauseOver(PlayersKey(), engine.event, frames++));
    if (EndsDemo(engine.event)) return false;
    LoadCurrentLevel();
    if (!game.gameOver) ReachLevel(game.level);
    return true;
}

// The next-level screen, when a step runs into the Exit; a returning player also sees
// the time of this run beside the level's best.
bool NextLevelScreen()
{
    const FinishedLevel finished = FinishLevel(game.level, game.score);
    PlayExitSound();
    FadeOutLevelMusic();
    PrintLabel("NASTEPNY");
    PrintLabel("POZIOM");
    PrintFinishedTime(finished);
    return WaitThenNextLevel();
}

// The demo's screen for a level its bot gives up ("no way"): it goes on to the next
// level as the next-level screen does.
bool NoWayScreen()
{
    PrintLabel("BRAK");
    PrintLabel("DROGI");
    return WaitThenNextLevel();
}

// Draws this turn's board into the emptied text buffer, with the offer of a returning
// player under it while it stands.
void DrawTurn()
{
    engine.ClearText();
    DrawBoard();
    DrawPlanLine(game.level);
    if (ProgressOfferOpen()) PrintProgressOffer();
}

// The program's side of a turn: its next-level screen and its drawing.
TurnHooks ProgramHooks()
{
    return TurnHooks{NextLevelScreen, DrawTurn};
}

// The offer of a returning player on level 1 (continue, or the list of levels). False
// when the window was closed during the list.
bool TakeOffer(int key, Texture* background)
{
    switch (TakeOfferKey(key)) {
    case OfferChoice::None: return true;
    case OfferChoice::Continue: GoToLevel(PlayerProgress().highestLevel); return true;
    case OfferChoice::List: break;
    }
    const int chosen = LevelListScreen(background);
    if (chosen == kListWindowClosed) return false;
    if (chosen > 0) GoToLevel(chosen);
    return true;
}

}  // namespace

void DrawBackground(Texture* background)
{
    Blit(background, kWindowWidth / 2, kWindowHeight / 2, 0, 1, 1);
}

bool ActOnKey(int key)
{
    return ApplyKey(key, ProgramHooks());
}

bool PlayTurn(Texture* background)
{
    DrawBackground(background);
    if (game.lives <= 0) return DeathScreen(background);
    if (EndsDemo(engine.event)) return false;
    if (DemoGivesUp(game.level)) return NoWayScreen();
    const int pressed = PlayersKey();
    if (GamePaused(pressed, engine.event)) return true;  // the board stands as it was drawn
    if (!TakeOffer(pressed, background)) return false;
    CountLevelTurn();
    const bool goesOn = PlayFrame(TurnKey(pressed), ProgramHooks());
    PlayTurnSounds();
    return goesOn;
}

void GameOverScreen(Texture* background)
{
    engine << std::string("\n\t");
    PrintLabel("GAME");
    engine << std::string(" ");
    PrintLabel("OVER");
    PlayGameOverSound();
    FadeToEndMusic();
    WaitForKeyOverBackground(background);
}

int StartGame(Texture*& background, int firstLevel)
{
    engine.SetCaption(GameCaption());
    // Fullscreen, a larger window, screenshots and the gamepad, for the player.
    engine.EnableComforts({{kPadA, kKeyBomb}, {kPadBack, kKeyQuit}, {kPadStart, KeyReturn}});
    if (!engine.Init(kWindowWidth, kWindowHeight, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return kExitNoWindowOrFont;
    if (!engine.TextMode("font.png", 16, 16)) return kExitNoWindowOrFont;
    engine.SetFPSLimit(kFramesPerSecond);
    background = LoadIMG("tlo.png", "");
    if (!background->IsOk()) return kExitNoBackground;
    OpenGameSounds();
    ResetPause();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    game.level = firstLevel;
    LoadCurrentLevel();
    if (firstLevel == 1 && !PlaysGeneratedLevels()) OpenProgressOffer();
    return kExitOk;
}

int RunGame(int firstLevel)
{
    Texture* loaded = nullptr;
    int failure = StartGame(loaded, firstLevel);
    // The background stays loaded for the whole game and goes when the game does.
    std::unique_ptr<Texture> background(loaded);
    if (failure != kExitOk) return failure;
    while (engine.Update() && !game.gameOver) {
        if (!PlayTurn(background.get())) return kExitOk;  // closed during a wait: leave at once
    }
    GameOverScreen(background.get());
    return kExitOk;
}
