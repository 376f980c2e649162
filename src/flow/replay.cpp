#include "replay.h"

namespace stonemark {

namespace {

// Where the status frame puts the second status line and the caption "Fast", in twips.  While a
// replay runs the line is narrowed to 0.8 of the distance between them, so that its text does
// not run under the slider.
constexpr int kStatus2Left = 7 * 15;
constexpr int kFastLeft = 194 * 15;
constexpr int kStatus2BesideSlider = (kFastLeft - kStatus2Left) * 8 / 10;
constexpr int kStatus2Width = 6000;

}  // namespace

void PlaceLoadedStone(GameTable& main, GameState& s, int index) {
    const MoveEntry& m = s.Moves[index];
    main.SetPointImage(m.X, m.Y, m.Side);
    s.Board[m.X][m.Y] = m.Side;
    main.ShowCurStep(m.X * BoardSizeOf(s) + m.Y);
}

bool PlayableMode(std::int16_t mode) {
    return mode >= GameMode::PcVsUser && mode <= GameMode::UserPair && mode != GameMode::Replay;
}

Replay::Replay(GameTable& main, GameState& state, FormModel& form, Ports ports)
    : main_(main), s_(state), form_(form), ports_(ports) {}

void Replay::Start(std::int16_t modeBefore) {
    modeBefore_ = PlayableMode(s_.Settings.Mode) ? s_.Settings.Mode : modeBefore;
    shown_ = 0;
    s_.Settings.Mode = GameMode::Replay;
    form_[fraPlayer1Info].Visible = false;
    form_[fraPlayer2Info].Visible = false;
    for (Control c : {sldReplaySpeed, lbFast, lbSlow})
        form_[c].Visible = true;
    form_.status2Width = kStatus2BesideSlider;
    form_[cmdReplayPause].Picture = Picture::Pause;
    form_[cmdReplayPause].ToolTip = "Pause Replaying";
    form_[cmdReplayPause].Visible = true;
    form_[cmdReplayCancel].Visible = true;
}

void Replay::DisableUndoAndHint() {
    form_[mnuToolsUndo].Enabled = false;
    form_[mnuToolsHint].Enabled = false;
}

Replay::Next Replay::BeforeStone() {
    for (;;) {
        if (ports_.waits.Closing()) return Next::Close;
        if (s_.ReplayCancelled) return Next::Cancel;
        if (!s_.ReplayPaused) return Next::Go;
        ports_.waits.WaitUntil([this] { return !s_.ReplayPaused || s_.ReplayCancelled; });
    }
}

void Replay::Run(const std::string& playersLine) {
    for (int i = 0;; ++i) {
        // The step after the last stone is the end, looked at like one more stone: a pause or a
        // cancel during the last wait holds or stops the replay there too.
        const bool end = i > s_.MoveTop;
        switch (BeforeStone()) {
            case Next::Close:
                return;
            case Next::Cancel:
                Cancel();
                return;
            case Next::Go:
                break;
        }
        if (end) {
            Finish(playersLine);
            return;
        }
        PlaceLoadedStone(main_, s_, i);
        shown_ = i + 1;
        main_.PlayStoneSound();
        // The slider is read for every stone, so a new speed holds from the next one on.
        ports_.waits.WaitUntil([this] { return s_.ReplayCancelled; }, form_.replaySpeed);
    }
}

void Replay::HideControls() {
    for (Control c : {sldReplaySpeed, lbFast, lbSlow, cmdReplayPause, cmdReplayCancel})
        form_[c].Visible = false;
}

void Replay::Finish(const std::string& playersLine) {
    ports_.dialogs.Show({"Done", "Finished replaying. " + playersLine, Buttons::Ok});
    HideControls();
    form_.status2Width = kStatus2Width;
    s_.Settings.Mode = modeBefore_;
    s_.Settings.Rule = s_.SavedRule;
    main_.LoadOptions(false);
    main_.EndGame();
    form_[lbStatus2].Caption = "Result: " + playersLine;
}

void Replay::Cancel() {
    HideControls();
    s_.Settings.Mode = modeBefore_;
    main_.EndGame();
    s_.Settings.Rule = s_.SavedRule;
}

}  // namespace stonemark
