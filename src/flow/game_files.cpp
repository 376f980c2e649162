#include "game_files.h"

#include "local_time_port.h"

namespace stonemark {

namespace {

constexpr const char* kReplayFinishedQuestion =
    "It's a finished game not a position file. Do you want to replay it?";
constexpr const char* kContinuePositionQuestion =
    "It's actually a position file. Do you want to continue the game from its current position?";

bool Against(std::int16_t mode) {
    return mode == GameMode::PcVsUser || mode == GameMode::UserVsPc;
}

// A mode a position can be played on in.  A file saved during a replay says "Mode: 3", and a
// position played on in that mode would take no stone.
bool PlayableMode(std::int16_t mode) {
    return mode >= GameMode::PcVsUser && mode <= GameMode::UserPair && mode != GameMode::Replay;
}

}  // namespace

GameFiles::GameFiles(MainForm& main, GameState& state, FormModel& form, Ports ports,
                     std::filesystem::path folder)
    : main_(main),
      s_(state),
      form_(form),
      ports_(ports),
      folder_(std::move(folder)),
      replay_(main, state, form, ports) {}

std::string GameFiles::SavedAtText() {
    std::string text = ports_.localTime ? ports_.localTime->DateTimeText() : SavedAtNow();
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Reading a game file

LoadOutcome GameFiles::LoadTextBoard(bool asPosition, const std::filesystem::path& path,
                                     bool isEmail) {
    s_.SavedRule = s_.Settings.Rule;
    TextBoardReader reader;
    if (!reader.Open(path)) return Fail();
    return Load(reader, asPosition, isEmail);
}

LoadOutcome GameFiles::LoadTextBoardText(bool asPosition, std::string_view text, bool isEmail) {
    s_.SavedRule = s_.Settings.Rule;
    TextBoardReader reader;
    reader.OpenText(text);
    return Load(reader, asPosition, isEmail);
}

LoadOutcome GameFiles::Fail() {
    s_.Settings.Rule = s_.SavedRule;
    ports_.dialogs.Show({"Error", std::string(LoadFailedMessage), Buttons::Ok});
    return LoadOutcome::Failed;
}

void GameFiles::ApplyHeader(const TextBoardHeader& header) {
    if (header.rule) {
        s_.Settings.Rule = *header.rule;
        form_[lbStatus2].Caption = *header.rule == 0 ? "Free Rule" : "Advanced Rule";
    }
    if (header.mode) s_.Settings.Mode = *header.mode;
}

LoadOutcome GameFiles::Load(TextBoardReader& reader, bool asPosition, bool isEmail) {
    const bool headerRead = reader.ReadHeader(isEmail);
    const TextBoardHeader& header = reader.header();
    ApplyHeader(header);  // what was read stays applied, but for the rule, even on a failure
    if (!headerRead) return Fail();

    // A position or a replay: the caller's wish, the file's state and the user's answers.
    bool replay = !asPosition;
    if (asPosition && header.finished) {
        const bool yes = isEmail ? AskReplayFinishedEmailGame(header)
                                 : ports_.dialogs.Show({"Warning", kReplayFinishedQuestion,
                                                        Buttons::YesNo}) == Answer::Yes;
        if (!yes) {
            if (isEmail) main_.EndGame();
            s_.Settings.Rule = s_.SavedRule;
            return LoadOutcome::Declined;
        }
        replay = true;
    } else if (!asPosition && !header.finished) {
        replay = ports_.dialogs.Show({"Warning", kContinuePositionQuestion, Buttons::YesNo}) !=
                 Answer::Yes;
    }

    if (!reader.ReadMoves(BoardSizeOf(s_))) return Fail();
    // A position goes on from its last move, so one without moves cannot be played; it fails
    // before anything on the board changes.
    if (!replay && reader.moves().empty()) return Fail();
    ResetMoves(s_);
    s_.MoveTop = -1;
    for (const MoveEntry& m : reader.moves())
        PushMove(s_, m.X, m.Y, m.Side);

    RebuildBoard(header, replay);
    if (replay) {
        replay_.Run(header.playersLine);
        return ports_.waits.Closing() ? LoadOutcome::Closing : LoadOutcome::Replayed;
    }
    ContinuePosition(header, isEmail);
    return LoadOutcome::Position;
}

void GameFiles::RebuildBoard(const TextBoardHeader& header, bool replay) {
    s_.Player1.Name = header.player1.Name;
    s_.Player1.Side = header.player1.Side;
    s_.Player2.Name = header.player2.Name;
    s_.Player2.Side = header.player2.Side;
    s_.Player1.Seconds = 0;
    s_.Player2.Seconds = 0;

    form_[imgGameOver].Visible = false;
    form_[imgWebLink].Visible = false;
    s_.ReplayPaused = false;
    s_.ReplayCancelled = false;
    s_.Winner = Empty;
    main_.DrawEmptyBoard();

    if (replay) {
        replay_.Start();
    } else {
        form_[fraPlayer1Info].Visible = true;
        form_[fraPlayer2Info].Visible = true;
        if (!header.mode || !PlayableMode(*header.mode))
            s_.Settings.Mode = ModeFromNames(header.blackName, header.whiteName);
        s_.Settings.PcOpponent = Against(s_.Settings.Mode);
    }

    s_.UndoCount = 0;
    main_.UpdateNewGameMenu(false);
    main_.UpdateStatus();
    main_.RefreshPlayerPanels();
    form_[lbStatus3].Enabled = false;
    form_[lbStatus].Enabled = true;
    form_[lbStatus2].Enabled = true;
    if (replay) {
        replay_.DisableUndoAndHint();
        return;  // the replay places the stones one by one
    }
    for (int i = 0; i <= s_.MoveTop; ++i)
        PlaceLoadedStone(main_, s_, i);
}

void GameFiles::ContinuePosition(const TextBoardHeader& header, bool isEmail) {
    form_[cmdPlayer1Undo].Enabled = !isEmail;
    form_[mnuToolsUndo].Enabled = !isEmail;
    form_[cmdPlayer1Draw].Enabled = true;
    form_[cmdPlayer1Giveup].Enabled = true;
    if (s_.Settings.Mode == GameMode::UserVsUser) {
        for (Control c : {cmdPlayer2Undo, cmdPlayer2Draw, cmdPlayer2Giveup})
            form_[c].Enabled = true;
    }
    s_.GameOver = false;

    // The user moves next: the computer takes the side that made the last move.  After a draw
    // request (flag 2) the side that asked, which did not move, is to move again.
    const Stone last = s_.Moves[s_.MoveTop].Side;
    s_.PcSide = last;
    s_.SideToMove = header.emailFlag == 2 ? last : static_cast<Stone>(-last);
    if (s_.Settings.Mode == GameMode::UserVsUser) s_.PcSide = Empty;

    if (header.addresses) {
        ContinueEmailGame(header);
        return;
    }
    s_.RuleFromFile = true;  // EndGame puts the user's rule back
    main_.SwitchClocks();
}

// ---------------------------------------------------------------------------------------------
// The e-mail exchange's two points.  Until the exchange is built, a finished e-mail game is
// replayed without a question and a position read with addresses is played on as it stands.

bool GameFiles::AskReplayFinishedEmailGame(const TextBoardHeader& /*header*/) {
    return true;
}

void GameFiles::ContinueEmailGame(const TextBoardHeader& /*header*/) {}

}  // namespace stonemark
