// The whole state of a game of Stonemark: one plain struct that every part of the
// program reads and writes directly.  Nothing in here draws, asks or touches a file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/levels/levels.h"
#include "game/levels/line_scorer.h"
#include "game/levels/line_tables.h"
#include "game/levels/patterns.h"
#include "game/rules/rule_board.h"
#include "game/rules/types.h"

namespace stonemark {

struct MoveEntry {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    Stone Side = Empty;  // Empty once the move was taken back
};

struct PlayerInfo {
    Stone Side = Empty;
    std::string Name;
    std::int16_t Seconds = 0;
    std::int16_t Wins = 0;
    std::int16_t Losses = 0;
    std::int16_t Draws = 0;
};

// Values of SettingsRecord::Mode.  Mode stays a plain number because an options file or a
// game file may carry any value.
struct GameMode {
    static constexpr std::int16_t PcVsUser = 0;
    static constexpr std::int16_t UserVsPc = 1;
    static constexpr std::int16_t PcVsPc = 2;
    static constexpr std::int16_t Replay = 3;
    static constexpr std::int16_t UserVsUser = 4;
    static constexpr std::int16_t EmailGame = 5;
    static constexpr std::int16_t UserPair = 6;
};

struct SettingsRecord {
    std::int16_t Mode = GameMode::PcVsUser;
    bool PcOpponent = true;  // the computer answers the user and results go to the record file
    std::int16_t BoardSize = 15;
    // 0 free, 1 advanced, 2 exactly five for either colour (the brain and the command line
    // only: the window offers the first two).
    std::int16_t Rule = 0;
    std::int16_t Remind = 1;
    std::int16_t HintAllowed = 1;
    std::int16_t UndoLimit = 5;
    std::int16_t Music = 0;  // written to the options file, never read back
    std::int16_t Sound = 1;
    float LevelWeight = 1.0f;
    // Beyond the ten levels: 1 when the master plays the computer's side (outside challenge
    // series), and how many seconds it thinks a move.
    std::int16_t Master = 0;
    std::int16_t MasterSeconds = 1;
    // A Gomocup engine chosen by the user: 1 when it plays the computer's side (outside
    // challenge series, thinking MasterSeconds a move), and its program.
    std::int16_t Engine = 0;
    std::string EnginePath{};
    // What the board shows besides the stones: 1 to cross the points where Black may not play
    // (under the advanced and the renju rule, while Black is to move), 1 to number the stones.
    std::int16_t ShowForbidden = 1;
    std::int16_t MoveNumbers = 0;
    // The opening rule new games begin with (game/rules/opening.h's OpeningRule: 0 none, 1 RIF,
    // 2 Soosorv-N, 3 Taraguchi-N, 4 Swap, 5 Swap2) and its N, the fifth stones offered.
    std::int16_t OpeningRule = 0;
    std::int16_t OpeningOffers = 10;
    friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

struct GameState {
    BoardGrid Board{};
    std::array<MoveEntry, MoveCapacity> Moves{};
    std::int16_t MoveTop = -1;  // index of the last move, -1 before the first stone

    Stone SideToMove = Black;
    Stone PcSide = Empty;  // Empty when the computer does not play this game
    Stone UserSide = Empty;
    Stone Winner = Empty;
    bool GameOver = true;

    PlayerInfo Player1;  // the user in games against the computer
    PlayerInfo Player2;  // the computer in games against the computer

    SettingsRecord Settings;
    SettingsRecord DefaultSettings;
    SettingsRecord SavedSettings;  // the user's own settings while a challenge series runs
    std::int16_t EmailReminder = 1;

    std::int16_t PcLevel = 1;
    std::int16_t UserLevel = 1;
    std::int16_t UserWinsVsPc = 0;
    std::int16_t UserLossesVsPc = 0;
    std::int16_t UserDrawsVsPc = 0;

    bool Challenging = false;
    bool HintBusy = false;
    std::int16_t HintX = 0;
    std::int16_t HintY = 0;
    std::int16_t UndoCount = 0;
    bool SidesSwapped = false;
    bool RuleFromFile = false;
    std::int16_t SavedRule = 0;
    std::int16_t MarkedPoint = 0;
    std::string EmailGameFile;
    std::string YourName;  // the e-mail game's two players
    std::string YourEmail;
    std::string RemoteName;
    std::string RemoteEmail;
    bool ReplayPaused = false;
    bool ReplayCancelled = false;

    LevelTableArray LevelTable{};
    PatternTextTable PatternText{};
    PatternLists Patterns{};
    // Compiled from Patterns by LoadLevelPatterns; every evaluation goes through it.
    LineScorer Scorer;
    // The search's per-line scores, checked against Board and Scorer before every search.
    mutable LineTables SearchTables;

    // The board and the rule in force, as the rules read them.
    operator RuleBoard() const {
        return {&Board, PlayedBoardSize(Settings.BoardSize), Settings.Rule};
    }
};

int BoardSizeOf(const GameState& s);  // Settings.BoardSize, clamped to the grid
int PointIndex(const GameState& s, Point p);
Point PointOfIndex(const GameState& s, int index);

// Appends a move.  Returns false, and changes nothing, when Moves is full.
bool PushMove(GameState& s, std::int16_t x, std::int16_t y, Stone side);
// Empties the move list: no move is left in it (MoveTop -1) and the entries' sides are Empty.
// The board is the caller's.
void ResetMoves(GameState& s);
void ResetScores(GameState& s);
void InitDefaultSettings(GameState& s);

// Adds one to a 16-bit counter, stopping at 32767.
void CountOne(std::int16_t& counter);

}  // namespace stonemark
