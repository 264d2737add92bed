// SPDX-License-Identifier: Zlib
#include "progress_screens.h"

#include "board_display.h"
#include "game_engine.h"
#include "game_loop.h"
#include "pause.h"

#include <algorithm>

namespace {

// Streams the player's progress to the engine as text and turns keys into choices. Records are
// read through PlayerProgress() at each call; the one state kept here is offerOpen, which
// OpenProgressOffer sets and which TakeOfferKey and LevelListScreen close.
constexpr int kListRows = 24;  // level lines the list shows at once, under its title

bool offerOpen = false;

int HighestLevel()
{
    return PlayerProgress().highestLevel;
}

void Put(const std::string& piece)
{
    engine << piece;
}

// One line of the list: the chosen one marked with the player's figure.
void PrintLevelLine(int level, bool chosen)
{
    Put("\t");
    Put(chosen ? "\\" : " ");
    PrintNumber(level);
    const auto best = PlayerProgress().best.find(level);
    // A level reached but not yet finished has no entry, so its line shows the number alone.
    if (best != PlayerProgress().best.end()) {
        PrintLabel("CZAS");
        PrintTime(best->second.frames);
        PrintLabel("PUNKTY");
        PrintNumber(best->second.points);
    }
    Put("\n");
}

// The list, scrolled so that the chosen level stands in it.
void DrawLevelList(int chosen)
{
    engine.ClearText();
    Put("\n\t");
    PrintLabel("WYBIERZ");
    PrintLabel("POZIOM");
    Put("\n");
    Put("\n");
    // Keeps the chosen level near the middle until an end of the list is met: with 100 levels
    // reached, choosing 50 shows 38 to 61, and choosing 100 shows 77 to 100. The inner max keeps
    // the upper bound from falling below 1 when fewer than 24 are reached, as std::clamp requires.
    const int first = std::clamp(chosen - kListRows / 2, 1, std::max(1, HighestLevel() - kListRows + 1));
    const int last = std::min(HighestLevel(), first + kListRows - 1);
    for (int level = first; level <= last; ++level) PrintLevelLine(level, level == chosen);
}

}  // namespace

void OpenProgressOffer()
{
    offerOpen = HighestLevel() > 1;
}

bool ProgressOfferOpen()
{
    return offerOpen;
}

void PrintProgressOffer()
{
    PrintLabel("K");
    PrintLabel("DALEJ");
    PrintNumber(HighestLevel());
    Put(" ");
    PrintLabel("L");
    PrintLabel("LISTA");
}

OfferChoice TakeOfferKey(int key)
{
    // Key 0 and the pause key leave an open offer standing.
    if (!offerOpen || key == 0 || key == kKeyPause) return OfferChoice::None;
    if (key == kKeyContinue) {
        offerOpen = false;
        return OfferChoice::Continue;
    }
    // The offer stays open here, so it still stands when the player goes back from the list;
    // LevelListScreen closes it once a level is chosen.
    if (key == kKeyLevelList) return OfferChoice::List;
    offerOpen = false;
    return OfferChoice::None;
}

int LevelListScreen(Texture* background)
{
    int chosen = HighestLevel();
    for (;;) {
        DrawLevelList(chosen);
        DrawBackground(background);
        if (!engine.Update()) return kListWindowClosed;
        switch (engine.KeyPressed()) {
        // The choice stops at either end and does not wrap round.
        case KeyUp: chosen = std::max(1, chosen - 1); break;
        case KeyDown: chosen = std::min(HighestLevel(), chosen + 1); break;
        case KeyReturn:
        case KeySpace: offerOpen = false; return chosen;
        case kKeyLevelList:
        case KeyBackspace:
        case KeyEscape: return 0;
        default: break;
        }
    }
}

void PrintFinishedTime(const FinishedLevel& finished)
{
    if (!finished.hadBest) return;
    Put("\n");
    PrintLabel("CZAS");
    PrintTime(finished.frames);
    PrintLabel("REKORD");
    PrintTime(finished.best.frames);
    if (finished.newBest) PrintLabel("NOWY");
}

void PrintDayRecord(const std::string& day)
{
    const auto best = PlayerProgress().dailyBest.find(day);
    if (best == PlayerProgress().dailyBest.end()) return;
    PrintLabel("REKORD");
    PrintTime(best->second.frames);
}

void PrintRunRecord()
{
    // 0 means that no endless run has been recorded.
    if (PlayerProgress().longestRun == 0) return;
    PrintLabel("REKORD");
    PrintNumber(PlayerProgress().longestRun);
}
