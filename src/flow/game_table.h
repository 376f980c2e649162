// The game in the window, as the units beside it see it: the challenge series, e-mail games,
// game files, move strings and the replay start and end games, place stones, run the clocks
// and keep the panels and status lines true through this, and through nothing else of the
// window.  MainForm is the one that implements it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/rules/renju.h"
#include "game/rules/types.h"

namespace stonemark {

// A rule as the second status line names it.
inline std::string RuleName(std::int16_t rule) {
    return rule == 0           ? "Free Rule"
           : rule == 1         ? "Advanced Rule"
           : rule == 2         ? "Exactly Five Rule"
           : rule == RenjuRule ? "Renju Rule"
                               : "Unknown Rule";
}

class Opening;
class GameFiles;
class WriteNotice;
struct RecordChange;

class GameTable {
  public:
    // Starting and ending a game, and the clocks.
    virtual void Newgame() = 0;
    virtual void EndGame() = 0;
    virtual void SwitchClocks() = 0;
    // Whether the stone just played at (x, y) ended the game: a five, counted and said.
    virtual bool CheckFive(int x, int y) = 0;
    // The mode New Game plays, which the settings line names.
    virtual std::int16_t ModeInForce() const = 0;
    // The user has agreed to close the window: a handler back from a wait goes no further.
    virtual bool Closing() const = 0;

    // The board.
    virtual void DrawEmptyBoard() = 0;
    virtual void SetPointImage(int x, int y, Stone side) = 0;
    // Marks the last stone played.
    virtual void ShowCurStep(int pointIndex) = 0;
    virtual void PlayStoneSound() = 0;

    // The players, the panels, the status lines and the menus that follow the game.
    virtual void AssignPlayers() = 0;
    virtual void RefreshPlayerPanels() = 0;
    virtual void NameComputerInPanels() = 0;
    virtual void UpdateStatus() = 0;
    virtual void UpdateSettingsStatus() = 0;
    virtual void UpdateNewGameMenu(bool enable) = 0;
    virtual void ApplyOptionsToMenus() = 0;
    virtual void SetPcLevel(int level) = 0;

    // The user's files: the options and the record.
    virtual void LoadOptions(bool defaultsOnly) = 0;
    // `whole` writes every option, not only those this copy changed.
    virtual void SaveOptions(bool whole) = 0;
    // Keeps the attachment reminder's choice: with the other options where they are remembered,
    // alone where not (nothing the user did not turn on is turned on by it).
    virtual void SaveEmailReminder() = 0;
    virtual void SaveRecord(const RecordChange& change) = 0;
    virtual WriteNotice& Writes() = 0;

    // The opening rule the game began with (nullptr for none), as its file names it.
    virtual const Opening* GameOpening() const = 0;
    // A game file's opening (none: the file's game had no opening rule): kept for the game's
    // file and, with `playOn` while it is not done, played on from its next step, which the
    // local user answers.
    virtual void TakeOpening(const std::optional<Opening>& opening, bool playOn) = 0;

    // The game files, which Paste Moves loads its position through.
    virtual GameFiles& Files() = 0;

  protected:
    ~GameTable() = default;
};

}  // namespace stonemark
