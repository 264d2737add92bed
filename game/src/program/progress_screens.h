// SPDX-License-Identifier: Zlib
// What a returning player sees of their progress: on level 1, the offer to continue
// from the highest level reached or to choose one from the list of levels reached,
// with their best times and points; on the next-level screen, this run's time beside
// the level's best. A new player sees none of it.
#ifndef KRUMMBOLT_PROGRESS_SCREENS_H
#define KRUMMBOLT_PROGRESS_SCREENS_H

#include "player_progress.h"

class Texture;

// The keys of the offer: continue from the highest level reached, and the list.
constexpr int kKeyContinue = 'k';
constexpr int kKeyLevelList = 'l';

// Opens the offer, when there is a level beyond the first to continue from.
void OpenProgressOffer();
// Whether the offer stands (under every board drawn until the first other key).
bool ProgressOfferOpen();
// Streams the offer's line under the board: "K DALEJ 12  L LISTA".
void PrintProgressOffer();

// What a key does to the offer.
enum class OfferChoice {
    None,       // the key is the game's; the offer is closed by any key but "p"
    Continue,   // the continue key
    List,       // the list key
};
OfferChoice TakeOfferKey(int key);

// The list of the levels reached, the highest chosen first: arrows choose, Return or
// space starts the chosen level, "l", Backspace or Escape go back. The level to start,
// 0 to go back, or kListWindowClosed when the window was closed.
constexpr int kListWindowClosed = -1;
int LevelListScreen(Texture* background);

// Streams, under the next-level screen's words, this run's time and the level's best,
// marked "NOWY" when this run set it; nothing when the level had not been finished
// before (the best would be this very run).
void PrintFinishedTime(const FinishedLevel& finished);

// Stream the player's record beside a generated level's line (which has room for no
// more): the best time of the day's daily level, or the longest endless run; nothing
// before the first finished.
void PrintDayRecord(const std::string& day);
void PrintRunRecord();

#endif
