// The opening rule of a game, played step by step in the window before normal play: the stones
// each seat places (clicked, the central square of the step drawn on the board), the swaps and
// the other choices (asked in boxes), the fifth stones offered (shown as marks) and the one
// chosen of them.  The computer answers its seat's steps itself.  Once the opening is done the
// game goes on from its stones as from any moves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/rules/opening.h"
#include "ports.h"

namespace stonemark {

class GameTable;
class MasterOpponent;
struct FormModel;
struct GameState;
struct PlayerInfo;

// What the opening asks of the window beyond the table.
struct OpeningHooks {
    // The two seats trade colours: the panels, the clocks, and which colour the computer and
    // the user play.
    std::function<void()> swapColours;
    // The opening is over, the side to move set: the game goes on.
    std::function<void()> done;
    // Between two of the demonstration's steps: false when it has ended or was cancelled.
    std::function<bool()> betweenDemoSteps;
    // An e-mail game came to the remote player's step, or its opening ended with the remote
    // player to move: the file is written and sent, and the game ends here; false when the
    // file could not be written (the local turn's answers are then taken back).
    std::function<bool()> sendTurn;
};

class OpeningPlay {
  public:
    OpeningPlay(GameTable& main, GameState& state, FormModel& form, Ports ports,
                MasterOpponent& computer, OpeningHooks hooks);

    // Whether a game started now begins with an opening: an opening rule is chosen that fits
    // the rule, and the game is one against the computer, between two users or the
    // demonstration (challenge series play as ever).
    static bool Applies(const GameState& s);

    // After New Game has set the board and the players: the opening's first steps.  The seat
    // that holds Black now is the first.
    void Begin();
    // The game ended, or another begins: the opening is over, its marks gone.
    void End();
    // A game without an opening rule.
    void Forget();
    // A game file's opening, played to its end or not: kept as the game's, to be saved with it.
    void Keep(const Opening& opening);
    // An opening played on from its next step: an e-mail game's received, which the local
    // user (the first panel) answers, or a game file's loaded as a position, whose panels
    // hold the colours the file gives them.
    void Resume(const Opening& opening);
    // The game's opening rule and its answers, nullptr when it has none.
    const Opening* Played() const {
        return opening_.Rule() == OpeningRule::None ? nullptr : &opening_;
    }
    bool Running() const { return running_; }
    const Opening& Current() const { return opening_; }

    // A click on the board while the opening runs.
    void Click(int pointIndex);
    // Takes back the user's last answer and what the computer answered after it (against the
    // computer), or the last answer (between two users).  False when there is none to take.
    bool Undo();

    // What the step asks, and of whom: "Black (Ann): place stone 3 in the central 5 x 5
    // square".
    std::string StepText() const;
    // The text of the box that asks the step's seat whether to swap.
    std::string SwapQuestion() const;

  private:
    PlayerInfo& PanelOf(Seat seat) const;
    bool IsComputer(Seat seat) const;
    // In an e-mail game, the player at the other computer.
    bool IsRemote(Seat seat) const;
    std::string WhoText(Seat seat) const;
    // Who answers for a computer seat: the panel's name, or where an engine is chosen (engines
    // do not play opening rules) the level that answers for it.
    std::string ComputerName(Seat seat) const;
    // The words for a computer's answer that the board does not show; empty for the others.
    std::string ComputerChoiceText(const OpeningAnswer& answer, Seat seat) const;
    // Plays the steps that need no click: the computer's, and the boxes that ask the user.
    void Continue();
    // Asks the user the step's question in a box; false when the box was closed unanswered.
    bool AskUser();
    void Give(const OpeningAnswer& answer, Seat seat);
    // The board, the panels' colours and the marks after answers were taken back.
    void Sync();
    void ShowStep();
    void PlayWrong();

    GameTable& main_;
    GameState& s_;
    FormModel& form_;
    Ports ports_;
    MasterOpponent& computer_;
    OpeningHooks hooks_;
    Opening opening_;
    std::vector<Seat> answeredBy_;  // the seat of each of the opening's answers
    // What the computer's last answer did that the board does not show (a swap), said before
    // the next step until someone else answers.
    std::string computerSaid_;
    bool firstIsPlayer1_ = true;  // which panel holds the first seat
    // The answers given when this copy took the game up (e-mail: when the local turn began):
    // Undo takes none of them back.
    std::size_t turnStart_ = 0;
    bool running_ = false;
    std::uint32_t run_ = 0;  // moves on whenever answers are taken back or the opening ends
};

}  // namespace stonemark
