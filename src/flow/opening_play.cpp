#include "opening_play.h"

#include <algorithm>

#include "choice_port.h"
#include "form.h"
#include "game/levels/state.h"
#include "game_table.h"
#include "master_opponent.h"

namespace stonemark {

namespace {

const char* ColourName(Stone colour) {
    return colour == Black ? "Black" : "White";
}

std::string SquareText(int area) {
    if (area == 1) return " on the centre point";
    if (area <= 0) return " anywhere";
    const std::string side = std::to_string(area);
    return " in the central " + side + " x " + side + " square";
}

constexpr const char* kTitle = "Opening";

}  // namespace

OpeningPlay::OpeningPlay(GameTable& main, GameState& state, FormModel& form, Ports ports,
                         MasterOpponent& computer, OpeningHooks hooks)
    : main_(main),
      s_(state),
      form_(form),
      ports_(ports),
      computer_(computer),
      hooks_(std::move(hooks)) {}

bool OpeningPlay::Applies(const GameState& s) {
    const auto rule = static_cast<OpeningRule>(s.Settings.OpeningRule);
    if (s.Settings.OpeningRule <= 0 || s.Settings.OpeningRule >= OpeningRuleCount) return false;
    if (!OpeningRuleFits(rule, s.Settings.Rule) || s.Challenging) return false;
    const std::int16_t mode = s.Settings.Mode;
    return mode == GameMode::PcVsUser || mode == GameMode::UserVsPc ||
           mode == GameMode::UserVsUser || mode == GameMode::PcVsPc || mode == GameMode::EmailGame;
}

PlayerInfo& OpeningPlay::PanelOf(Seat seat) const {
    const bool player1 = (seat == Seat::First) == firstIsPlayer1_;
    return player1 ? s_.Player1 : s_.Player2;
}

bool OpeningPlay::IsComputer(Seat seat) const {
    const std::int16_t mode = s_.Settings.Mode;
    if (mode == GameMode::PcVsPc) return true;
    if (mode == GameMode::PcVsUser || mode == GameMode::UserVsPc)
        return &PanelOf(seat) == &s_.Player2;
    return false;
}

bool OpeningPlay::IsRemote(Seat seat) const {
    return s_.Settings.Mode == GameMode::EmailGame && &PanelOf(seat) == &s_.Player2;
}

std::string OpeningPlay::WhoText(Seat seat) const {
    const std::string name = IsComputer(seat) ? ComputerName(seat) : PanelOf(seat).Name;
    return std::string(ColourName(opening_.ColourOf(seat))) + " (" + name + ")";
}

std::string OpeningPlay::ComputerName(Seat seat) const {
    if (s_.Settings.Engine == 1 && s_.Settings.Master == 0)
        return "level " + std::to_string(s_.PcLevel) + " for " + PanelOf(seat).Name;
    return PanelOf(seat).Name;
}

std::string OpeningPlay::ComputerChoiceText(const OpeningAnswer& answer, Seat seat) const {
    const std::string name = ComputerName(seat);
    const std::string colour = ColourName(opening_.ColourOf(seat));
    switch (answer.act) {
        case OpeningAct::Swap:
            return answer.choice == 1 ? name + " swapped and now plays " + colour
                                      : name + " keeps " + colour;
        case OpeningAct::Swap2Choice:
            return answer.choice == 0   ? name + " stays White"
                   : answer.choice == 1 ? name + " takes Black"
                                        : name + " places stones 4 and 5";
        case OpeningAct::DeclareOffers:
            return name + " asks for " + std::to_string(answer.choice) + " fifth stones";
        default:
            return "";
    }
}

void OpeningPlay::Begin() {
    End();
    opening_ = Opening(static_cast<OpeningRule>(s_.Settings.OpeningRule), s_.Settings.OpeningOffers,
                       BoardSizeOf(s_));
    answeredBy_.clear();
    computerSaid_.clear();
    firstIsPlayer1_ = s_.Player1.Side == Black;
    turnStart_ = 0;
    running_ = !opening_.Done();
    if (!running_) return;
    Continue();
}

void OpeningPlay::Forget() {
    End();
    opening_ = Opening();
    answeredBy_.clear();
}

void OpeningPlay::Keep(const Opening& opening) {
    End();
    opening_ = opening;
    // Who answered what is not known from a file: nothing of it is taken back.
    answeredBy_.assign(opening_.Answers().size(), Seat::First);
}

void OpeningPlay::Resume(const Opening& opening) {
    Keep(opening);
    // An e-mail game's next step is the local user's; a game file's panels hold the colours
    // its seats hold now.
    firstIsPlayer1_ = s_.Settings.Mode == GameMode::EmailGame
                          ? opening_.Step().seat == Seat::First
                          : s_.Player1.Side == opening_.ColourOf(Seat::First);
    turnStart_ = opening_.Answers().size();
    running_ = !opening_.Done();
    if (running_) Continue();
}

void OpeningPlay::End() {
    ++run_;
    running_ = false;
    form_.openingArea = 0;
    form_.openingOffers.clear();
}

std::string OpeningPlay::StepText() const {
    if (!running_) return "";
    const OpeningStep& step = opening_.Step();
    const std::string who =
        (computerSaid_.empty() ? "" : computerSaid_ + ". ") + WhoText(step.seat) + ": ";
    const Stone other = Opposite(opening_.ColourOf(step.seat));
    switch (step.act) {
        case OpeningAct::Place:
            return who + "place stone " + std::to_string(step.stoneNumber) + SquareText(step.area);
        case OpeningAct::Swap:
            return who + "keep " + ColourName(opening_.ColourOf(step.seat)) + " or take " +
                   ColourName(other);
        case OpeningAct::Swap2Choice:
            return who + "stay White, take Black, or place stones 4 and 5";
        case OpeningAct::DeclareOffers:
            return who + "say how many fifth stones Black offers (1 to " +
                   std::to_string(step.offersWanted) + ")";
        case OpeningAct::FifthChoice:
            return who + "place stone 5 in the central 9 x 9 square, or offer " +
                   std::to_string(step.offersWanted) + " fifth stones";
        case OpeningAct::Offer:
            return who + "offer fifth stone " +
                   std::to_string(opening_.OfferedPoints().size() + 1) + " of " +
                   std::to_string(step.offersWanted) + " (no two symmetric)";
        case OpeningAct::Choose:
            return who + "choose one of the " + std::to_string(step.offersWanted) +
                   " offered fifth stones";
        case OpeningAct::Done:
            break;
    }
    return "";
}

std::string OpeningPlay::SwapQuestion() const {
    const OpeningStep& step = opening_.Step();
    const Stone mine = opening_.ColourOf(step.seat);
    const Stone taken = Opposite(mine);
    const int stones = static_cast<int>(opening_.Stones().size());
    const Stone next = stones % 2 == 0 ? Black : White;
    // What comes after the swap, whoever then holds the colour that acts next: as said to the
    // one asked, and of the other.
    std::string act = "play stone " + std::to_string(stones + 1);
    std::string acts = "plays stone " + std::to_string(stones + 1);
    const OpeningRule rule = opening_.Rule();
    if (rule == OpeningRule::Soosorv && stones == 4) {
        int offers = opening_.Offers();
        for (const OpeningAnswer& a : opening_.Answers())
            if (a.act == OpeningAct::DeclareOffers) offers = a.choice;
        act = "offer " + std::to_string(offers) + " fifth stones";
        acts = "offers " + std::to_string(offers) + " fifth stones";
    } else if (rule == OpeningRule::Taraguchi && stones == 4) {
        act = "choose how to play stone 5";
        acts = "chooses how to play stone 5";
    }
    const std::string after =
        next == taken ? " and " + act
                      : ", and your opponent (" + std::string(ColourName(next)) + ") " + acts;
    return PanelOf(step.seat).Name + ", take " + ColourName(taken) + "? You would then play " +
           ColourName(taken) + after + ".\n\nYes swaps the colours; No keeps " + ColourName(mine) +
           ".";
}

void OpeningPlay::ShowStep() {
    const OpeningStep& step = opening_.Step();
    const bool point = step.act == OpeningAct::Place || step.act == OpeningAct::Offer;
    form_.openingArea = point ? step.area : 0;
    form_.openingOffers.clear();
    for (const Point p : opening_.OfferedPoints())
        form_.openingOffers.push_back(PointIndex(s_, p));
    // The clock of the seat that answers runs, and its colour is the side to move.
    s_.SideToMove = opening_.ColourOf(step.seat);
    if (s_.Settings.Mode == GameMode::PcVsPc) s_.PcSide = s_.SideToMove;
    main_.SwitchClocks();
    main_.UpdateStatus();
}

void OpeningPlay::PlayWrong() {
    if (s_.Settings.Sound == 1) ports_.sounds.Play(Sound::Wrong);
}

void OpeningPlay::Give(const OpeningAnswer& answer, Seat seat) {
    const std::size_t stonesBefore = opening_.Stones().size();
    const Seat blackBefore = opening_.BlackSeat();
    if (opening_.Give(answer) != OpeningRefusal::None) return;
    answeredBy_.push_back(seat);
    computerSaid_ = IsComputer(seat) ? ComputerChoiceText(answer, seat) : "";
    if (opening_.Stones().size() > stonesBefore) {
        const Point p = opening_.Stones().back();
        const Stone colour = stonesBefore % 2 == 0 ? Black : White;
        s_.Board[p.X][p.Y] = colour;
        PushMove(s_, p.X, p.Y, colour);
        main_.SetPointImage(p.X, p.Y, colour);
        main_.ShowCurStep(PointIndex(s_, p));
        main_.PlayStoneSound();
        form_[cmdSwapSide].Visible = false;  // the seats are settled once a stone is down
    }
    if (opening_.BlackSeat() != blackBefore && hooks_.swapColours) hooks_.swapColours();
    // A swap by the computer changes the user's colour: it is said, not only shown.
    if (opening_.BlackSeat() != blackBefore && IsComputer(seat) && !IsComputer(OtherSeat(seat)) &&
        !IsRemote(OtherSeat(seat))) {
        std::string name = ComputerName(seat);
        if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
        ports_.dialogs.Show({"Swap",
                             name + " swapped the colours: you now play " +
                                 ColourName(opening_.ColourOf(OtherSeat(seat))) + ".",
                             Buttons::Ok, Icon::Information});
    }
}

void OpeningPlay::Sync() {
    const std::size_t stones = opening_.Stones().size();
    while (s_.MoveTop >= 0 && static_cast<std::size_t>(s_.MoveTop) + 1 > stones) {
        MoveEntry& m = s_.Moves[s_.MoveTop];
        main_.SetPointImage(m.X, m.Y, Empty);
        s_.Board[m.X][m.Y] = Empty;
        m.Side = Empty;
        --s_.MoveTop;
    }
    if (s_.MoveTop >= 0) {
        const MoveEntry& last = s_.Moves[s_.MoveTop];
        main_.ShowCurStep(PointIndex(s_, {last.X, last.Y}));
    }
    if (PanelOf(Seat::First).Side != opening_.ColourOf(Seat::First) && hooks_.swapColours)
        hooks_.swapColours();
}

void OpeningPlay::Continue() {
    const std::uint32_t run = run_;
    const auto still = [this, run] {
        return run_ == run && running_ && !s_.GameOver && !ports_.waits.Closing();
    };
    // The local turn is over: the file goes to the other player.  One that cannot be written
    // takes the turn's answers back, so that it can be played again; false then.
    const auto sent = [this] {
        if (!hooks_.sendTurn || hooks_.sendTurn()) return true;
        while (opening_.Answers().size() > turnStart_) {
            opening_.TakeBack();
            answeredBy_.pop_back();
        }
        Sync();
        return false;
    };
    while (still()) {
        if (opening_.Done()) {
            const Stone next = opening_.Stones().size() % 2 == 0 ? Black : White;
            s_.SideToMove = next;
            // In an e-mail game the other player's first move after the opening is theirs.
            const Seat mover = opening_.ColourOf(Seat::First) == next ? Seat::First : Seat::Second;
            if (IsRemote(mover)) {
                const std::size_t answered = opening_.Answers().size();
                if (!sent() && opening_.Answers().size() < answered) continue;
                return;
            }
            End();
            if (hooks_.done) hooks_.done();
            return;
        }
        ShowStep();
        const OpeningStep step = opening_.Step();
        if (IsRemote(step.seat)) {
            if (!sent()) continue;
            return;
        }
        if (!IsComputer(step.seat)) {
            if (step.act == OpeningAct::Place || step.act == OpeningAct::Offer ||
                step.act == OpeningAct::Choose)
                return;  // the user clicks
            if (!AskUser()) return;
            continue;
        }
        if (s_.Settings.Mode == GameMode::PcVsPc && !opening_.Answers().empty()) {
            if (hooks_.betweenDemoSteps && !hooks_.betweenDemoSteps()) return;
            if (!still()) return;
        }
        const auto answer = computer_.OpeningAnswerFor(s_, opening_, ports_.random, still);
        if (!still() || !answer) return;
        const std::size_t given = opening_.Answers().size();
        Give(*answer, step.seat);
        if (opening_.Answers().size() == given) return;  // an answer the step refused
    }
}

bool OpeningPlay::AskUser() {
    const OpeningStep& step = opening_.Step();
    const Seat seat = step.seat;
    const std::string name = PanelOf(seat).Name;
    auto choose = [this](const std::string& text,
                         const std::vector<std::string>& buttons) -> std::optional<int> {
        if (!ports_.choices) return 0;
        return ports_.choices->Choose(kTitle, text, buttons);
    };
    switch (step.act) {
        case OpeningAct::Swap: {
            const Answer answer =
                ports_.dialogs.Show({"Swap", SwapQuestion(), Buttons::YesNo, Icon::Question});
            if (ports_.waits.Closing()) return false;
            Give({OpeningAct::Swap, {}, answer == Answer::Yes ? 1 : 0}, seat);
            return true;
        }
        case OpeningAct::Swap2Choice: {
            const auto chosen = choose(
                name +
                    " (White): Black's player has placed three stones. Stay White and play "
                    "stone 4; take Black, and your opponent plays stone 4 as White; or place "
                    "stones 4 and 5 yourself, and your opponent then chooses a colour.",
                {"Stay White", "Take Black", "Place Stones 4 and 5"});
            if (!chosen || ports_.waits.Closing()) return false;
            Give({OpeningAct::Swap2Choice, {}, std::clamp(*chosen, 0, 2)}, seat);
            return true;
        }
        case OpeningAct::FifthChoice: {
            const std::string offers = std::to_string(step.offersWanted);
            const auto chosen =
                choose(name +
                           " (Black): place stone 5 in the central 9 x 9 square (your opponent may "
                           "then swap), or offer " +
                           offers + " fifth stones anywhere, of which White chooses one.",
                       {"Place Stone 5", "Offer " + offers + " Fifth Stones"});
            if (!chosen || ports_.waits.Closing()) return false;
            Give({OpeningAct::FifthChoice, {}, std::clamp(*chosen, 0, 1)}, seat);
            return true;
        }
        case OpeningAct::DeclareOffers: {
            const int most = step.offersWanted;
            std::optional<int> offers = most;
            if (ports_.choices) {
                offers = ports_.choices->AskNumber(
                    kTitle,
                    name + " (White): how many fifth stones must Black offer? (1 to " +
                        std::to_string(most) + ")",
                    1, most, most);
            }
            if (!offers || ports_.waits.Closing()) return false;
            Give({OpeningAct::DeclareOffers, {}, std::clamp(*offers, 1, most)}, seat);
            return true;
        }
        default:
            return false;
    }
}

void OpeningPlay::Click(int pointIndex) {
    if (!running_ || s_.GameOver) return;
    const OpeningStep step = opening_.Step();
    if (IsComputer(step.seat)) return;
    const int n = BoardSizeOf(s_);
    if (pointIndex < 0 || pointIndex >= n * n) return;
    if (step.act != OpeningAct::Place && step.act != OpeningAct::Offer &&
        step.act != OpeningAct::Choose) {
        Continue();  // a box closed unanswered asks again
        return;
    }
    const Point p{static_cast<std::int16_t>(pointIndex / n),
                  static_cast<std::int16_t>(pointIndex % n)};
    const OpeningRefusal refusal = opening_.Check(p);
    if (refusal != OpeningRefusal::None) {
        form_[lbStatus2].Caption = RefusalText(refusal, step);
        PlayWrong();
        return;
    }
    Give({step.act, p, 0}, step.seat);
    Continue();
}

bool OpeningPlay::Undo() {
    if (!running_) return false;
    const auto& answers = opening_.Answers();
    // Back to the user's last stone (or, with none, the user's last answer), with whatever
    // the computer answered after it.
    std::optional<std::size_t> target;
    // The answers read from a file stay: who gave them is not known.
    for (std::size_t i = answers.size(); i-- > turnStart_ && !target;) {
        const OpeningAct act = answers[i].act;
        const bool point =
            act == OpeningAct::Place || act == OpeningAct::Offer || act == OpeningAct::Choose;
        if (!IsComputer(answeredBy_[i]) && point) target = i;
    }
    for (std::size_t i = answers.size(); i-- > turnStart_ && !target;)
        if (!IsComputer(answeredBy_[i])) target = i;
    if (!target) return false;
    ++run_;  // a computer thinking meanwhile is called off
    while (opening_.Answers().size() > *target) {
        opening_.TakeBack();
        answeredBy_.pop_back();
    }
    Sync();
    Continue();
    return true;
}

}  // namespace stonemark
