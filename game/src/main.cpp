// Krummbolt: lay bombs, break crates, beat the enemies and find each level's exit.
#include "game_loop.h"

int main()
{
    return RunGame();
}
