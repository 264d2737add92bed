// SPDX-License-Identifier: Zlib
// A soak of the game's rules: thousands of turns of the real main loop with random
// keys on the shipped levels, without a frame limit, checking the game's invariants
// after every turn.
#include "game_loop.h"
#include "game_engine.h"
#include "level_file.h"
#include "level_reader.h"
#include "screen_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

using namespace testing_support;

namespace {

const int kShippedLevels = rules_test::LevelsIn(KRUMMBOLT_LEVELS_DIR);
constexpr int kTurns = 100000;

// The kinds the rules know; anything else on the board must come from a level file.
const std::set<int> kRuleKinds = {CellKind::Empty,  CellKind::Player,     CellKind::Enemy,
                                  CellKind::Flame,  CellKind::Mine,       CellKind::Wall,
                                  CellKind::Crate,  CellKind::Brush,      CellKind::Fence,
                                  CellKind::Exit,   CellKind::RangeBonus, CellKind::LifeBonus,
                                  CellKind::MineRearm};

// Every kind some shipped level file gives a cell.
std::set<int> KindsOfShippedLevels()
{
    std::set<int> kinds;
    for (int level = 1; level <= kShippedLevels; ++level) {
        std::ifstream file(std::string("lvl") + LevelChar(level) + ".txt");
        const Level parsed = ParseLevel(ReadLevelLines(file));
        for (const auto& column : parsed.kinds) kinds.insert(column.begin(), column.end());
    }
    return kinds;
}

// A random key of the game's, or one it ignores; "q" seldom, so games last.
void PushRandomKey()
{
    static const struct {
        SDLKey sym;
        Uint16 unicode;
    } keys[] = {{SDLK_UP, 0}, {SDLK_DOWN, 0}, {SDLK_LEFT, 0}, {SDLK_RIGHT, 0},
                {SDLK_SPACE, ' '}, {SDLK_x, 'x'}, {SDLK_q, 'Q'}, {SDLK_RETURN, 13}};
    const int count = sizeof keys / sizeof keys[0];
    if (std::rand() % 2000 == 0) {
        PushKey(SDLK_q, 'q');
        return;
    }
    const auto& key = keys[std::rand() % count];
    PushKey(key.sym, key.unicode);
}

// A new game on a random shipped level, as after a quit or the last level.
void StartAfresh()
{
    game = GameState();
    game.level = 1 + std::rand() % kShippedLevels;
    std::string name = "lvl";
    LoadLevel(name, game.level);
}

}  // namespace

TEST(Soak, ThousandsOfTurnsWithRandomKeysKeepTheGameSound)
{
    for (const auto& level : std::filesystem::directory_iterator(KRUMMBOLT_LEVELS_DIR))
        std::filesystem::copy_file(level.path(), level.path().filename());
    const std::set<int> levelKinds = KindsOfShippedLevels();

    // The main loop on an engine whose renderer draws nothing (no window, no frame
    // limit); the text buffer lays out as on the game's 640 x 480 screen.
    UseDummyVideo();
    ASSERT_TRUE(engine.Init(640, 480, 32, 0, static_cast<Renderer>(7)));
    engine.glyphWidth = engine.glyphHeight = 16;
    std::srand(12345);
    StartAfresh();

    int games = 1, deaths = 0, exits = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn) + " on level " + std::to_string(game.level));
        if (game.gameOver) {
            StartAfresh();
            ++games;
        }
        const GameState before = game;
        // Two keys wait in the queue, so that a screen waiting for a key gets one.
        SDL_Event waiting[2];
        while (SDL_PeepEvents(waiting, 2, SDL_PEEKEVENT, SDL_ALLEVENTS) < 2) PushRandomKey();
        ASSERT_TRUE(engine.Update());
        ASSERT_TRUE(PlayTurn(nullptr));

        ASSERT_TRUE(OnBoard(game.playerX, game.playerY));
        for (int x = 0; x < kBoardWidth; ++x) {
            for (int y = 0; y < kBoardHeight; ++y) {
                const Cell& cell = game.board[x][y];
                ASSERT_TRUE(kRuleKinds.count(cell.kind) || levelKinds.count(cell.kind))
                    << "kind " << cell.kind << " at " << x << ", " << y;
                ASSERT_GE(cell.timer, 0) << "at " << x << ", " << y;
            }
        }
        ASSERT_EQ(game.board[game.playerX][game.playerY].kind, CellKind::Empty)
            << "between turns the player's square is Empty";

        const bool died = before.lives <= 0;
        const bool nextLevel = game.level == before.level + 1;
        deaths += died;
        exits += nextLevel;
        if (died) {
            EXPECT_EQ(game.lives, 3);
            EXPECT_EQ(game.score, 0);
            EXPECT_EQ(game.blastRange, 2);
        } else {
            EXPECT_GE(game.score, before.score) << "points are only ever gained in play";
            EXPECT_LE(game.lives, std::max(before.lives + 1, 3)) << "one life at a time";
            EXPECT_LE(game.blastRange, before.blastRange + 1);
        }
        ASSERT_LE(game.lives, 30);
    }
    std::fprintf(stderr, "%d turns: %d games, %d deaths, %d levels left by the exit\n", kTurns,
                 games, deaths, exits);
    EXPECT_GT(deaths, 0) << "random play dies now and then, exercising the death screen";
}
