#include "game/players/computer_player.h"

#include <algorithm>

#include "game/levels/engine.h"
#include "game/levels/evaluation.h"
#include "game/levels/search.h"
#include "game/players/master_board.h"
#include "game/rules/five.h"
#include "game/rules/random.h"

namespace stonemark {

ComputerPlayer::ComputerPlayer(int level, MoveBudget budget, std::size_t tableBytes)
    : level_(level >= 1 && level <= MasterLevel ? level : MaxLevel), budget_(std::move(budget)) {
    InitEngine(mind_, level_ == MasterLevel ? MaxLevel : level_);
    if (IsMaster()) master_ = std::make_unique<MasterPlayer>(tableBytes);
}

void ComputerPlayer::NewGame() {
    if (master_) master_->Clear();
}

std::optional<Point> ComputerPlayer::Choose(const GameState& game, Random& rng,
                                            std::uint64_t seed) {
    if (IsMaster()) {
        master_->SetSeed(seed);
        MasterBudget budget;
        budget.nodes = budget_.nodes;
        std::int64_t start = 0;
        const StopCheck stop = [&] { return budget_.clockMs() - start >= budget_.ms; };
        const std::function<double()> spent = [&] {
            return static_cast<double>(budget_.clockMs() - start) / static_cast<double>(budget_.ms);
        };
        if (budget_.ms > 0 && budget_.clockMs) {
            start = budget_.clockMs();
            budget.stop = &stop;
            budget.spent = &spent;
            budget.spendAll = budget_.spendAll;
        } else if (budget_.nodes == 0) {
            budget.maxDepth = 1;
        }
        ThreatBoard board = ThreatBoardOf(game);
        last_ = master_->Think(board, budget);
        nodesSearched_ += last_.nodes;
        if (!last_.found) return std::nullopt;
        return last_.move;
    }

    mind_.Board = game.Board;
    mind_.Moves = game.Moves;
    mind_.MoveTop = game.MoveTop;
    mind_.SideToMove = game.SideToMove;
    mind_.PcSide = game.SideToMove;
    // The pattern levels play the free rule, the advanced rule's restrictions, exact five and
    // the international rule's restrictions.
    mind_.Settings.Rule =
        game.Settings.Rule >= 0 && game.Settings.Rule <= 3 ? game.Settings.Rule : 0;
    mind_.Settings.BoardSize = game.Settings.BoardSize;
    if (const auto opening = EmptyBoardOpening(mind_)) return opening;
    Point p = SearchMove(mind_, rng).Chosen;
    if (game.Board[p.X][p.Y] != Empty) {
        const auto fallback = RandomEmptyPoint(game, rng);
        if (!fallback) return std::nullopt;
        p = *fallback;
    }
    return p;
}

MasterResult ComputerPlayer::Judge(ThreatBoard& board, int parts, std::uint64_t seed,
                                   int maxDepth) {
    if (!master_) return {};
    master_->SetSeed(seed);
    MasterBudget budget;
    budget.maxDepth = maxDepth;
    // With no share, the whole of the player's time: its clock still stops the search (the
    // caller makes it leap ahead to stop every search under way or to come).
    const std::int64_t ms = parts > 0 ? budget_.ms / parts : budget_.ms;
    std::int64_t start = 0;
    const StopCheck stop = [&] { return budget_.clockMs() - start >= ms; };
    const StopCheck enough = [&] { return budget_.clockMs() - start >= ms / 2; };
    if (budget_.ms > 0 && budget_.clockMs) {
        start = budget_.clockMs();
        budget.stop = &stop;
        if (parts > 0) budget.enough = &enough;
    } else if (parts <= 0) {
        // No share: the depth alone bounds it.
    } else if (budget_.nodes > 0) {
        budget.nodes =
            std::max<std::uint64_t>(budget_.nodes / static_cast<std::uint64_t>(parts), 1);
    } else {
        budget.maxDepth = 1;
    }
    MasterResult result = master_->Think(board, budget);
    nodesSearched_ += result.nodes;
    return result;
}

namespace {

// The settled judgements search few nodes: a small table does.
constexpr std::size_t kSettledTableBytes = std::size_t{1} << 20;
// At most this many judgements are kept; past it they are all forgotten, and made again when
// asked for.
constexpr std::size_t kMaxSettled = 4096;

}  // namespace

MasterResult ComputerPlayer::SettledJudgement(const ThreatBoard& position, int depth) {
    if (!master_) return {};
    const SettledKey key{position.Hash(), position.Size(), static_cast<int>(position.Rule()),
                         depth};
    if (const auto it = kept_.find(key); it != kept_.end()) return it->second;
    if (!settled_) settled_ = std::make_unique<MasterPlayer>(kSettledTableBytes);
    settled_->Clear();
    settled_->SetSeed(0);
    MasterBudget budget;
    budget.maxDepth = depth;
    std::int64_t start = 0;
    const StopCheck stop = [&] { return budget_.clockMs() - start >= budget_.ms; };
    if (budget_.ms > 0 && budget_.clockMs) {
        start = budget_.clockMs();
        budget.stop = &stop;
    }
    ThreatBoard board = position;
    MasterResult result = settled_->Think(board, budget);
    nodesSearched_ += result.nodes;
    const bool finished = !result.found || result.depth >= depth || IsWinScore(result.score) ||
                          IsLossScore(result.score);
    if (finished) {
        if (kept_.size() >= kMaxSettled) kept_.clear();
        kept_.emplace(key, result);
    }
    return result;
}

std::int32_t ComputerPlayer::PatternScore(const BoardGrid& board, int size, std::int16_t rule,
                                          Point p, Stone side) {
    mind_.Board = board;
    mind_.Board[p.X][p.Y] = side;
    mind_.Settings.BoardSize = static_cast<std::int16_t>(size);
    mind_.Settings.Rule = rule >= 0 && rule <= 3 ? rule : 0;
    return EvaluatePoint(mind_, side, p.X, p.Y);
}

bool PlayAndJudge(GameState& game, Point p, Stone side) {
    game.Board[p.X][p.Y] = side;
    PushMove(game, p.X, p.Y, side);
    const auto five = FindFive(game, p.X, p.Y);
    if (five) game.Winner = five->Winner;
    const int n = BoardSizeOf(game);
    return five.has_value() || game.MoveTop + 1 == n * n;
}

GameState PlayComputerGame(const std::array<ComputerPlayer*, 2>& players, std::int16_t rule,
                           Random& rng, std::uint64_t seed) {
    GameState game;
    InitEngine(game, 1);
    game.Settings.Rule = rule;
    game.Settings.Mode = GameMode::PcVsPc;
    game.GameOver = false;
    const int n = BoardSizeOf(game);
    const std::int16_t centre = static_cast<std::int16_t>(n / 2);
    game.Board[centre][centre] = Black;
    PushMove(game, centre, centre, Black);
    game.SideToMove = White;
    for (ComputerPlayer* player : players)
        player->NewGame();

    for (;;) {
        const Stone side = game.SideToMove;
        const auto p = players[side == Black ? 0 : 1]->Choose(game, rng, seed);
        if (!p || PlayAndJudge(game, *p, side)) break;
        game.SideToMove = static_cast<Stone>(-side);
    }
    game.GameOver = true;
    return game;
}

}  // namespace stonemark
