// SPDX-License-Identifier: Zlib
// The board's future from a state, frame by frame, as the rules make it.
#ifndef KRUMMBOLT_BOARD_FUTURE_H
#define KRUMMBOLT_BOARD_FUTURE_H

#include "game_data.h"
#include "planning.h"
#include "spares.h"
#include "turn_rules.h"

#include <vector>

namespace planning {

// The storage of a planner's futures, kept between them.
struct FutureMemory {
    Spares<Board> boards;
    Spares<SquareSet> flames;
};

// The board's future from a state, frame by frame, as the rules' bomb pass and board
// draw make it while nobody stands in a flame's way and the enemies are taken off.
// Once the board repeats, the frame before or a Mine period before, later frames are
// earlier ones again.
class BoardFuture {
public:
    // With untilQuiet the future ends at its first quiet frame: a bomb's burst is over.
    BoardFuture(const GameState& from, int horizon, FutureMemory& memory, bool untilQuiet = false)
        : memory_(memory), boards_(memory.boards.Take()), flames_(memory.flames.Take())
    {
        boards_.clear();
        flames_.clear();
        boards_.reserve(horizon + 1);
        flames_.reserve(horizon);
        match_ = MatchOf(from, Dice::NothingByChance());
        match_.playerX = match_.playerY = kNowhere;
        for (auto& column : match_.board)
            for (Cell& cell : column)
                if (cell.kind == CellKind::Enemy) cell.kind = CellKind::Empty;
        boards_.push_back(match_.board);
        NoteQuiet();
        while (static_cast<int>(boards_.size()) <= horizon && !Repeats() && !(untilQuiet && QuietFramePlayed())) {
            PlayFrame();
            NoteQuiet();
        }
        // The repeated board's twin came earlier: a first quiet frame is never the one dropped.
        if (periodStart_ >= 0) boards_.pop_back();
        for (const SquareSet& flames : flames_) footprint_ |= flames;
    }
    BoardFuture(const BoardFuture&) = delete;
    BoardFuture& operator=(const BoardFuture&) = delete;
    ~BoardFuture()
    {
        memory_.boards.Give(std::move(boards_));
        memory_.flames.Give(std::move(flames_));
    }

    // The frames this future knows: every frame once it repeats, else up to the horizon.
    bool Knows(int frame) const { return Slot(frame) >= 0; }
    // The squares in flame in this frame's bomb pass.
    const SquareSet& Flames(int frame) const { return flames_[Slot(frame)]; }
    // The board as this frame finds it, before its key.
    const Board& Before(int frame) const { return boards_[Slot(frame)]; }
    // How many distinct frames there are: frames past them repeat earlier ones.
    int Slots() const { return static_cast<int>(flames_.size()); }
    // Where a frame's board and flames are kept: the frame itself, or its earlier
    // twin once the future repeats; -1 past the horizon.
    int Slot(int frame) const
    {
        if (frame < static_cast<int>(flames_.size())) return frame;
        if (periodStart_ < 0) return -1;
        return periodStart_ + (frame - periodStart_) % period_;
    }
    // A fingerprint of the board this frame finds (BoardPrint), worked out once a slot.
    uint64_t Print(int frame) const
    {
        const int slot = Slot(frame);
        if (prints_.size() <= static_cast<size_t>(slot)) prints_.resize(slot + 1, 0);
        if (prints_[slot] == 0) prints_[slot] = BoardPrint(boards_[slot]);
        return prints_[slot];
    }
    // The first frame that finds no fuse burning but resting Mines', or -1.
    int QuietFrame() const { return quiet_; }
    // Every square that is in flame in some frame.
    const SquareSet& Footprint() const { return footprint_; }

private:
    // One frame: the bomb pass, the squares it sets alight, the draw's changes.
    void PlayFrame()
    {
        const Board before = match_.board;
        TickBombs(match_);
        SquareSet flames;
        for (int square = 0; square < kSquares; ++square) {
            const Cell& was = CellAt(before, square);
            const Cell& is = CellAt(match_.board, square);
            // A flame, or an armed cell an arm reached and hurried (not a plain tick).
            if ((is.kind == CellKind::Flame && was.kind != CellKind::Flame) ||
                (was.timer >= 2 && is.timer != was.timer - 1))
                flames.set(square);
        }
        flames_.push_back(flames);
        SettleBoard(match_.board);
        boards_.push_back(match_.board);
    }

    // Whether the newest board is the one before it (nothing burns any more) or the
    // one a Mine period before it, fuses and all.
    bool Repeats()
    {
        const int newest = static_cast<int>(boards_.size()) - 1;
        for (int period : {1, kMinePeriod}) {
            if (newest < period || !SameBoard(boards_[newest], boards_[newest - period])) continue;
            periodStart_ = newest - period;
            period_ = period;
            return true;
        }
        return false;
    }

    // Whether two boards hold the same kinds and fuses.
    static bool SameBoard(const Board& a, const Board& b)
    {
        for (int square = 0; square < kSquares; ++square) {
            const Cell& one = CellAt(a, square);
            const Cell& other = CellAt(b, square);
            if (one.kind != other.kind || one.timer != other.timer) return false;
        }
        return true;
    }

    // Whether the first quiet frame has been played: a retreat stands in it.
    bool QuietFramePlayed() const
    {
        return quiet_ >= 0 && static_cast<int>(boards_.size()) > quiet_ + 1;
    }

    // Keeps the newest board's frame when it is the first quiet one.
    void NoteQuiet()
    {
        if (quiet_ < 0 && IsQuiet(boards_.back())) quiet_ = static_cast<int>(boards_.size()) - 1;
    }

    // Whether no fuse burns on the board but resting Mines'.
    static bool IsQuiet(const Board& board)
    {
        for (const auto& column : board)
            for (const Cell& cell : column)
                if (cell.timer >= 1 && cell.kind != CellKind::Mine) return false;
        return true;
    }

    FutureMemory& memory_;
    Match match_;  // the future being played
    std::vector<Board> boards_;
    std::vector<SquareSet> flames_;
    int periodStart_ = -1;
    int period_ = kMinePeriod;
    int quiet_ = -1;
    SquareSet footprint_;
    mutable std::vector<uint64_t> prints_;
};

}  // namespace planning

#endif
