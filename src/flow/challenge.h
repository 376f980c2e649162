// The challenge ladder: a series of games against the computer at the level above the user's
// own, under fixed settings, with the user's colour changing from game to game.  Enough wins
// raise the user's level and write it to the record file; once the wins are out of reach the
// series is lost and the computer's previous level returns.
#pragma once

#include <cstdint>

#include "form.h"
#include "game/levels/state.h"

namespace stonemark {

class GameTable;
struct Ports;
struct RecordChange;

class Challenge {
  public:
    Challenge(GameTable& window, GameState& state, FormModel& form, const Ports& ports);

    // "Challenge New Level" (F9, and the Level menu's item of the same name): starts a series.
    void mnuChallengeLevel_Click();
    // "Reset User Level": back to level 1, after a question.
    void mnuResetUserLevel_Click();
    // The same without the question (the command line's --reset-level).
    void ResetUserLevel();

    // The challenge step of the game-over routine, while a series runs: promotes the user,
    // ends a lost series or starts the next game with the colours exchanged.
    void ScoreGame();
    // The user gives up the running game: asks whether the whole series goes too.
    void OfferToGiveUpSeries();
    // The user gives up between two games of a series (the game is over already).
    void GiveUpBetweenGames();

    void ApplyChallengeSettings();
    void PromoteUser();
    void EndChallenge();

    std::int16_t ChallengeLevel() const { return challengeLevel_; }
    std::int16_t SavedPcLevel() const { return savedPcLevel_; }

  private:
    // Ends the series without a promotion: the computer goes back to its level from before.
    void AbandonSeries();
    void SaveRecord(const RecordChange& change);

    GameTable& window_;
    GameState& s_;
    FormModel& form_;
    const Ports& ports_;
    std::int16_t challengeLevel_ = 0;
    std::int16_t savedPcLevel_ = 1;
};

}  // namespace stonemark
