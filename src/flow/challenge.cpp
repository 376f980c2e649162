#include "challenge.h"

#include <algorithm>
#include <string>

#include "files/record_file.h"
#include "game/levels/levels.h"
#include "game/levels/patterns.h"
#include "game_table.h"
#include "ports.h"

namespace stonemark {

Challenge::Challenge(GameTable& window, GameState& state, FormModel& form, const Ports& ports)
    : window_(window), s_(state), form_(form), ports_(ports) {}

void Challenge::SaveRecord(const RecordChange& change) {
    window_.SaveRecord(change);
}

// ---------------------------------------------------------------------------------------------
// A series from start to end

void Challenge::mnuChallengeLevel_Click() {
    if (s_.UserLevel == MaxLevel &&
        ports_.dialogs.Show({DefaultTitle,
                             "You're already in the top level, do you still want to challenge PC?",
                             Buttons::YesNo}) != Answer::Yes) {
        return;
    }
    for (Control c : {mnuToolsUndo, cmdPlayer1Undo, mnuToolsHint, cmdPlayer2Undo, cmdPlayer2Giveup,
                      cmdPlayer2Draw}) {
        form_[c].Enabled = false;
    }
    form_[cmdPlayer1Giveup].Enabled = true;
    form_[cmdPlayer1Draw].Enabled = true;
    form_[mnuChallengeLevel].Checked = true;

    s_.Challenging = true;
    window_.UpdateNewGameMenu(false);
    challengeLevel_ = static_cast<std::int16_t>(std::min(s_.UserLevel + 1, MaxLevel));
    // The level items keep their tick: the series' level is not one the user chose.
    savedPcLevel_ = s_.PcLevel;
    s_.PcLevel = challengeLevel_;
    ApplyChallengeSettings();
    LoadLevelPatterns(s_);

    const LevelInfo& level = s_.LevelTable[challengeLevel_];
    s_.Settings.Mode = level.FirstMode;
    ResetScores(s_);
    ports_.dialogs.Show({"Tasks", level.TaskText, Buttons::Ok});
    window_.Newgame();
}

void Challenge::ApplyChallengeSettings() {
    SettingsRecord series = s_.Settings;
    series.Mode = GameMode::PcVsUser;  // the real first mode is set once the series' level is
    series.PcOpponent = true;
    series.BoardSize = 15;
    series.Rule = s_.PcLevel > 5 ? 1 : 0;
    series.Remind = 1;
    series.HintAllowed = 0;
    series.UndoLimit = 0;
    series.LevelWeight = s_.LevelTable[std::clamp<int>(s_.PcLevel, 1, MaxLevel)].LevelWeight;
    s_.SavedSettings = s_.Settings;
    s_.Settings = series;
    window_.ApplyOptionsToMenus();
}

void Challenge::ScoreGame() {
    const LevelInfo& level = s_.LevelTable[challengeLevel_];
    if (s_.Player1.Wins >= level.WinsNeeded) {
        PromoteUser();
        EndChallenge();
        // The settings line names the user's own settings again, with the new level, and the
        // panels the computer of the user's next game.
        window_.UpdateSettingsStatus();
        window_.NameComputerInPanels();
        return;
    }
    if (s_.Player1.Draws + s_.Player1.Losses > level.Games - level.WinsNeeded) {
        ports_.dialogs.Show({"Sorry", "Sorry you lose the challenge. Keep trying.", Buttons::Ok});
        AbandonSeries();
        return;
    }
    // The user changes colour every game.
    if (s_.Settings.Mode == GameMode::PcVsUser) {
        s_.Settings.Mode = GameMode::UserVsPc;
    } else if (s_.Settings.Mode == GameMode::UserVsPc) {
        s_.Settings.Mode = GameMode::PcVsUser;
    }
    window_.Newgame();
}

void Challenge::PromoteUser() {
    if (s_.UserLevel < MaxLevel) ++s_.UserLevel;
    // At the top level the computer stays at level 10; setting it again keeps its tick true.
    window_.SetPcLevel(s_.UserLevel);
    ports_.dialogs.Show({"Congratulations",
                         "Congratulations, you've won the challenge and been promoted to level " +
                             std::to_string(s_.UserLevel) + "!",
                         Buttons::Ok});
    SaveRecord(RecordChange::LevelAtLeast(s_.UserLevel));
    window_.UpdateSettingsStatus();
}

void Challenge::EndChallenge() {
    s_.Challenging = false;
    s_.Settings = s_.SavedSettings;
    window_.ApplyOptionsToMenus();
    ResetScores(s_);
    window_.RefreshPlayerPanels();
    form_[mnuChallengeLevel].Checked = false;
    window_.UpdateNewGameMenu(true);
    form_[cmdPlayer1Giveup].Enabled = false;
    form_[cmdPlayer1Draw].Enabled = false;
    form_[lbStatus3].Enabled = true;
    form_[lbStatus].Enabled = false;
    form_[lbStatus2].Enabled = false;
}

void Challenge::AbandonSeries() {
    EndChallenge();
    window_.SetPcLevel(savedPcLevel_);
    window_.UpdateSettingsStatus();
    window_.NameComputerInPanels();
}

// ---------------------------------------------------------------------------------------------
// Giving up

void Challenge::OfferToGiveUpSeries() {
    if (!s_.Challenging) return;
    if (ports_.dialogs.Show({"Warning", "Do you also want to give up the challenge?",
                             Buttons::YesNo}) == Answer::Yes) {
        AbandonSeries();
    }
}

void Challenge::GiveUpBetweenGames() {
    if (!s_.Challenging) return;
    if (ports_.dialogs.Show({"Warning",
                             "You are going to give up the challenge, you'll be counted as losing "
                             "the challenge, are you sure?",
                             Buttons::YesNo}) == Answer::Yes) {
        AbandonSeries();
        window_.EndGame();  // the window goes idle as after any game outside a series
    }
}

// ---------------------------------------------------------------------------------------------
// The user's level

void Challenge::mnuResetUserLevel_Click() {
    if (ports_.dialogs.Show({"Warning",
                             "Your level is going to be reset to the lowest Level 1, are you sure?",
                             Buttons::YesNo}) != Answer::Yes) {
        return;
    }
    ResetUserLevel();
}

void Challenge::ResetUserLevel() {
    s_.UserLevel = 1;
    SaveRecord(RecordChange::LevelExactly(1));
    window_.SetPcLevel(1);
    window_.UpdateSettingsStatus();
    window_.NameComputerInPanels();
}

}  // namespace stonemark
