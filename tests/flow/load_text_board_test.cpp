// Reading a game file into the window: the questions, the rebuilt board, a position played on,
// and every way a load fails.
#include <memory>

#include "files/move_string.h"
#include "files/options_file.h"
#include "files/text_board.h"
#include "game/rules/renju.h"
#include "game_files_fixture.h"

namespace stonemark {
namespace {

using testing::GameFile;
using testing::GameFilesTest;
using testing::kPosition;
using testing::kTiedGame;
using testing::ReadBytes;

class LoadTextBoardTest : public GameFilesTest {};

TEST_F(LoadTextBoardTest, APositionIsPlayedOnWithTheFilesSidesNamesModeAndRule) {
    Start();
    s.Settings.Rule = 1;
    ASSERT_EQ(LoadText(true, kPosition), LoadOutcome::Position);
    EXPECT_TRUE(dialogs.shown.empty());

    ASSERT_EQ(s.MoveTop, 2);
    const MoveEntry expected[] = {{7, 7, Black}, {6, 8, White}, {6, 6, Black}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.Moves[i].X, expected[i].X);
        EXPECT_EQ(s.Moves[i].Y, expected[i].Y);
        EXPECT_EQ(s.Moves[i].Side, expected[i].Side);
        EXPECT_EQ(s.Board[expected[i].X][expected[i].Y], expected[i].Side);
        EXPECT_EQ(form.points[expected[i].X * 15 + expected[i].Y], expected[i].Side);
    }
    EXPECT_EQ(Stones(), 3);
    EXPECT_EQ(s.MarkedPoint, 6 * 15 + 6);
    EXPECT_TRUE(form[imgPosNow].Visible);
    EXPECT_TRUE(sounds.played.empty()) << "a loaded position is silent";

    EXPECT_EQ(s.PcSide, Black);
    EXPECT_EQ(s.SideToMove, White);
    EXPECT_EQ(s.Player1.Name, "User");
    EXPECT_EQ(s.Player1.Side, Black);
    EXPECT_EQ(s.Player2.Name, "PC5");
    EXPECT_EQ(s.Player2.Side, White);
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsPc);
    EXPECT_TRUE(s.Settings.PcOpponent);
    EXPECT_EQ(s.Settings.Rule, 0);
    EXPECT_EQ(s.SavedRule, 1);
    EXPECT_TRUE(s.RuleFromFile);
    EXPECT_FALSE(s.GameOver);

    EXPECT_FALSE(form[imgGameOver].Visible);
    EXPECT_FALSE(form[mnuGameNewGame].Enabled);
    EXPECT_FALSE(form[mnuGameLoadPosition].Enabled);
    EXPECT_TRUE(form[mnuGameSavePosition].Enabled);
    EXPECT_TRUE(form[mnuToolsUndo].Enabled);
    for (Control c : {cmdPlayer1Undo, cmdPlayer1Draw, cmdPlayer1Giveup})
        EXPECT_TRUE(form[c].Enabled) << ControlName(c);
    for (Control c : {cmdPlayer2Undo, cmdPlayer2Draw, cmdPlayer2Giveup})
        EXPECT_FALSE(form[c].Enabled) << ControlName(c);
    EXPECT_EQ(form[lbStatus].Caption, "Practise: PC5(White) vs User(Black)");
    EXPECT_TRUE(form[lbStatus].Enabled);
    EXPECT_FALSE(form[lbStatus3].Enabled);
    EXPECT_TRUE(form[TimerPlayer2].Enabled) << "the clock of the side to move runs";

    // The user plays White now; the computer answers with Black.
    flow.picArray_MouseDown(0, LeftButton);
    EXPECT_EQ(s.Board[0][0], White);
    EXPECT_EQ(s.MoveTop, 4);
    EXPECT_EQ(s.Moves[4].Side, Black);

    flow.EndGame();
    EXPECT_EQ(s.Settings.Rule, 1) << "the user's rule is back when the game ends";
    EXPECT_FALSE(s.RuleFromFile);
}

TEST_F(LoadTextBoardTest, TheQuestionsTurnPositionsIntoReplaysAndBack) {
    struct Case {
        const char* name;
        bool asPosition;
        bool finished;
        std::optional<Answer> answer;  // the question's answer; none when nothing is asked
        LoadOutcome outcome;
    };
    const Case cases[] = {
        {"position loaded as position", true, false, std::nullopt, LoadOutcome::Position},
        {"game replayed", false, true, std::nullopt, LoadOutcome::Replayed},
        {"finished game loaded, replay it", true, true, Answer::Yes, LoadOutcome::Replayed},
        {"finished game loaded, do not", true, true, Answer::No, LoadOutcome::Declined},
        {"position replayed, play it on", false, false, Answer::Yes, LoadOutcome::Position},
        {"position replayed, replay it", false, false, Answer::No, LoadOutcome::Replayed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        s.Settings.Rule = 1;
        if (c.answer) dialogs.answers = {*c.answer};
        EXPECT_EQ(LoadText(c.asPosition, c.finished ? kTiedGame : kPosition), c.outcome);
        if (c.answer) {
            ASSERT_GE(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].title, "Warning");
            EXPECT_EQ(dialogs.shown[0].buttons, Buttons::YesNo);
            EXPECT_EQ(dialogs.shown[0].text,
                      c.finished ? "It's a finished game not a position file. Do you want to "
                                   "replay it?"
                                 : "It's actually a position file. Do you want to continue the "
                                   "game from its current position?");
        } else if (c.outcome == LoadOutcome::Position) {
            EXPECT_TRUE(dialogs.shown.empty());
        }
        switch (c.outcome) {
            case LoadOutcome::Position:
                EXPECT_FALSE(s.GameOver);
                EXPECT_EQ(Stones(), 3);
                break;
            case LoadOutcome::Replayed:
                EXPECT_EQ(dialogs.shown.back().title, "Done");
                EXPECT_EQ(Stones(), 3);
                EXPECT_EQ(sounds.Count(Sound::Stone), 3);
                break;
            case LoadOutcome::Declined:
                EXPECT_EQ(s.Settings.Rule, 1) << "the rule is put back";
                EXPECT_EQ(Stones(), 0) << "the board is left alone";
                EXPECT_TRUE(s.GameOver);
                break;
            default:
                break;
        }
        sounds.played.clear();
    }
}

TEST_F(LoadTextBoardTest, EveryFailureSaysWhyAndPutsTheRuleBack) {
    const std::string header = "A(Black) vs B(White)\r\nMode: 4\r\nRule: Advanced\r\n";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // the second line of the box
    };
    const Case cases[] = {
        {"no players line", header + "    ----- Text Board -----\r\n      Eks      Ohs\r\n",
         "The file ends before its players line."},
        {"no text board at all", header + "     A - B\r\n      1 H8\r\n",
         "The file ends before its players line."},
        {"a move without its number", GameFile(header, "     A - B", "H8\r\n"),
         "The move line \"H8\" has no number."},
        {"White's move without its number", GameFile(header, "     A - B", "  1 H8 I9\r\n"),
         "White's move in \"1 H8 I9\" has no number."},
        {"a move off the board", GameFile(header, "     A - B", "  1 H8     2 P9\r\n"),
         "The move \"P9\" is off the board."},
        {"a lower-case column", GameFile(header, "     A - B", "  1 h8\r\n"),
         "The move \"h8\" is off the board."},
        {"a row off the board", GameFile(header, "     A - B", "  1 H16\r\n"),
         "The move \"H16\" is off the board."},
        {"a position without moves", GameFile(header, "     A - B", ""),
         "There is no move to play on from."},
        {"a mode beyond 16 bits", GameFile(header + "Mode: 99999\r\n", "     A - B", "  1 H8\r\n"),
         "The mode in \"Mode: 99999\" is out of range."},
        // An opening rule is played only under the rules the menus offer it with.
        {"RIF under the free rule",
         GameFile("A(Black) vs B(White)\r\nMode: 4\r\nRule: Free\r\nOpening: RIF\r\n", "     A - B",
                  ""),
         "The opening RIF is not played under the free rule."},
        {"Swap2 under the renju rule",
         GameFile("A(Black) vs B(White)\r\nMode: 4\r\nRule: Renju\r\nOpening: Swap2\r\n",
                  "     A - B", ""),
         "The opening Swap2 is not played under the renju rule."},
        {"RIF with no rule line, read under the free rule",
         GameFile("A(Black) vs B(White)\r\nMode: 4\r\nOpening: RIF\r\n", "     A - B", ""),
         "The opening RIF is not played under the free rule."},
        {"moves that are not the opening's stones",
         GameFile(header + "Opening: RIF\r\nOpening moves: h8 h9\r\n", "     A - B",
                  "  1 H8     2 I9\r\n"),
         "The moves do not agree with the stones of the opening RIF."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        s.Settings.Rule = 0;
        flow.UpdateStatus();
        const std::string statusBefore = form[lbStatus2].Caption;
        EXPECT_EQ(LoadText(true, c.text), LoadOutcome::Failed);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "Error");
        EXPECT_EQ(dialogs.shown[0].text,
                  std::string("Fail to load game / position.\r\n") + c.reason);
        EXPECT_EQ(s.Settings.Rule, 0);
        EXPECT_EQ(form[lbStatus2].Caption, statusBefore) << "the status line names no rule read";
        EXPECT_EQ(s.Settings.Mode, GameMode::UserVsUser) << "the mode read stays";
        EXPECT_TRUE(s.GameOver) << "no game was started";
        EXPECT_TRUE(form[mnuGameNewGame].Enabled);
    }

    dialogs.shown.clear();
    EXPECT_EQ(Files().LoadTextBoard(true, dir / "missing.txt", false), LoadOutcome::Failed);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{
                                   "Fail to load game / position.\r\nIt cannot be read, or it is "
                                   "not a file of at most 4 MiB."});
}

TEST_F(LoadTextBoardTest, WithoutAModeLineTheModeComesFromTheNames) {
    struct Case {
        const char* players;
        const char* modeLine;
        std::int16_t mode;
        bool pcOpponent;
    };
    const Case cases[] = {
        {"     PC3 - User", "", GameMode::PcVsUser, true},
        {"     Ann - PC3", "", GameMode::UserVsPc, true},
        {"     PC3_A - PC3_B", "", GameMode::PcVsPc, false},
        {"     Ann - Bob", "", GameMode::UserVsUser, false},
        {"     pc3 - Bob", "", GameMode::UserVsUser, false},
        {"     Ann - Bob", "Mode: 3\r\n", GameMode::UserVsUser, false},  // saved in a replay
        {"     Ann - Bob", "Mode: 1\r\n", GameMode::UserVsPc, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        Start();
        s.Settings.Mode = GameMode::UserPair;
        ASSERT_EQ(LoadText(true, GameFile(c.modeLine, c.players, "  1 H8\r\n")),
                  LoadOutcome::Position);
        EXPECT_EQ(s.Settings.Mode, c.mode);
        EXPECT_EQ(s.Settings.PcOpponent, c.pcOpponent);
    }
}

TEST_F(LoadTextBoardTest, TheSidesToMoveFollowTheLastMoveTheModeAndADrawRequest) {
    struct Case {
        const char* name;
        std::string header;
        const char* moves;
        Stone pcSide;
        Stone toMove;
        bool secondPanel;
    };
    const Case cases[] = {
        {"Black moved last", "Mode: 1\r\n", "  1 H8     2 I9\r\n  3 G9\r\n", Black, White, false},
        {"White moved last", "Mode: 0\r\n", "  1 H8     2 I9\r\n", White, Black, false},
        {"a draw request", "Mode: 0\r\nEmailGameFlag: 2\r\n", "  1 H8     2 I9\r\n", White, White,
         false},
        {"two users", "Mode: 4\r\n", "  1 H8\r\n", Empty, White, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ASSERT_EQ(LoadText(true, GameFile(c.header, "     Ann - Bob", c.moves)),
                  LoadOutcome::Position);
        EXPECT_EQ(s.PcSide, c.pcSide);
        EXPECT_EQ(s.SideToMove, c.toMove);
        for (Control b : {cmdPlayer2Undo, cmdPlayer2Draw, cmdPlayer2Giveup})
            EXPECT_EQ(form[b].Enabled, c.secondPanel) << ControlName(b);
        flow.EndGame();
    }
}

TEST_F(LoadTextBoardTest, APositionGetsTheUndoAndHintsOfANewGameOfItsKind) {
    struct Case {
        const char* name;
        const char* modeLine;
        std::int16_t undoLimitBefore;
        std::int16_t hintAllowedBefore;
        std::int16_t undoLimit;
        bool hint;
    };
    const Case cases[] = {
        // After a demonstration neither undo nor hints were allowed.
        {"against the computer", "Mode: 1\r\n", 0, 0, 5, true},
        {"two users", "Mode: 4\r\n", 5, 1, 10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        s.Settings.UndoLimit = c.undoLimitBefore;
        s.Settings.HintAllowed = c.hintAllowedBefore;
        ASSERT_EQ(LoadText(true, GameFile(c.modeLine, "     Ann - Bob", "  1 H8     2 I9\r\n")),
                  LoadOutcome::Position);
        EXPECT_EQ(s.Settings.UndoLimit, c.undoLimit);
        EXPECT_EQ(s.Settings.HintAllowed, c.hint ? 1 : 0);
        EXPECT_EQ(form[mnuToolsHint].Enabled, c.hint);
        EXPECT_TRUE(form[mnuToolsUndo].Enabled);

        clock.sleeps.clear();
        flow.RunMenuCommand(mnuToolsHint);
        EXPECT_EQ(clock.sleeps.size(), c.hint ? 3u : 0u) << "the hint blinks only when offered";
        EXPECT_EQ(s.MoveTop, 1) << "a hint places nothing";

        // One undo against the computer leaves more to come, as in any new game.
        flow.picArray_MouseDown(0, LeftButton);
        flow.RunMenuCommand(mnuToolsUndo);
        EXPECT_TRUE(form[mnuToolsUndo].Enabled);
        flow.EndGame();
    }
}

TEST_F(LoadTextBoardTest, APcAgainstUserFileGivesThePcTheSecondPanel) {
    Start();
    ASSERT_EQ(LoadText(true, GameFile("", "     PC4 - User", "  1 H8     2 I9\r\n")),
              LoadOutcome::Position);
    EXPECT_EQ(s.Player1.Name, "User");
    EXPECT_EQ(s.Player1.Side, White);
    EXPECT_EQ(s.Player2.Name, "PC4");
    EXPECT_EQ(s.Player2.Side, Black);
    EXPECT_EQ(form[lbNamePlayer2].Caption, "PC4");
    EXPECT_EQ(form[imgSidePlayer1].Picture, Picture::SideWhite);
}

TEST_F(LoadTextBoardTest, AnEmailLoadReadsTheAddressesAndKeepsUndoOff) {
    Start();
    const std::string text = GameFile(
        "Ann(Black) vs Bob(White)\r\nbob@example.org vs ann@example.org\r\nEmailGameFlag: 1\r\n"
        "Mode: 5\r\nRule: Free\r\n\r\nGame is not over yet.\r\n",
        "     Ann - Bob", "  1 H8\r\n");
    ASSERT_EQ(Files().LoadTextBoard(true, Write("game.qem", text), true), LoadOutcome::Position);
    EXPECT_FALSE(form[mnuToolsUndo].Enabled);
    EXPECT_FALSE(form[cmdPlayer1Undo].Enabled);
    EXPECT_TRUE(form[cmdPlayer1Draw].Enabled);
    EXPECT_FALSE(s.RuleFromFile) << "the e-mail exchange takes over from here";
}

TEST_F(LoadTextBoardTest, AnEmailGameFileLoadedAsAPositionIsPlayedAtThisComputer) {
    Start();
    // The file of an e-mail game played earlier in this session.
    const auto earlier = Write("earlier.qem", "the earlier e-mail game");
    s.EmailGameFile = earlier.string();
    s.RemoteEmail = "carol@example.org";
    const std::string text = GameFile(
        "Ann(Black) vs Bob(White)\r\nbob@example.org vs ann@example.org\r\nEmailGameFlag: 1\r\n"
        "Mode: 5\r\nRule: Free\r\n\r\nGame is not over yet.\r\n",
        "     Ann - Bob", "  1 H8\r\n");
    fileDialogs.answers = {Write("game.qem", text).string()};
    flow.RunMenuCommand(mnuGameLoadPosition);
    ASSERT_FALSE(s.GameOver);
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsUser) << "two people at this computer";
    EXPECT_EQ(s.PcSide, Empty);

    flow.picArray_MouseDown(0, LeftButton);
    EXPECT_EQ(s.Board[0][0], White);
    EXPECT_EQ(s.MoveTop, 1);
    EXPECT_FALSE(s.GameOver);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(ReadBytes(earlier), "the earlier e-mail game") << "no other game file is touched";
}

// The text board file of `moves` (a move string, under the free rule), between A and B, written
// as a position ("Game is not over yet.") whatever the moves hold.
std::string UnfinishedFile(std::string_view moves) {
    auto game = std::make_unique<GameState>();
    game->Settings.Mode = GameMode::UserVsUser;
    game->Player1 = {Black, "A"};
    game->Player2 = {White, "B"};
    Stone side = Black;
    for (const Point& p : ParseMoveString(moves, 15).points) {
        game->Board[p.X][p.Y] = side;
        PushMove(*game, p.X, p.Y, side);
        side = static_cast<Stone>(-side);
    }
    return FormatTextBoard(*game, true, std::nullopt, "now");
}

// Black's five A15-E15 at move 9, and two more moves.
constexpr std::string_view kOnAfterFive = "a15a6b15b6c15c6d15d6e15g9h8";

TEST_F(LoadTextBoardTest, AGameThatGoesOnAfterAFiveIsRefused) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a text board file", UnfinishedFile(kOnAfterFive)},
        {"a PSQ record",
         "Piskvorky 15x15, 11:11, 0\r\n1,1,0\r\n1,10,0\r\n2,1,0\r\n2,10,0\r\n3,1,0\r\n3,10,0\r\n"
         "4,1,0\r\n4,10,0\r\n5,1,0\r\n7,7,0\r\n8,8,0\r\nA\r\nB\r\n"},
    };
    for (const Case& c : cases) {
        for (const bool asPosition : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (asPosition ? " as a position" : " replayed"));
            Restart();
            s.Settings.Rule = 1;
            EXPECT_EQ(LoadText(asPosition, c.text), LoadOutcome::Failed);
            EXPECT_EQ(dialogs.Texts(),
                      std::vector<std::string>{"Fail to load game / position.\r\n'g9' is played "
                                               "after the five that ended the game."});
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].title, "Error");
            EXPECT_TRUE(s.GameOver) << "no game was started";
            EXPECT_EQ(Stones(), 0);
            EXPECT_EQ(s.Settings.Rule, 1);
            EXPECT_TRUE(form[mnuGameNewGame].Enabled);
        }
    }
}

TEST_F(LoadTextBoardTest, AGameThatEndedInFiveIsFinishedWhateverItsResultLineSays) {
    const std::string file = UnfinishedFile(kOnAfterFive.substr(0, 23));  // up to E15
    Start();
    dialogs.answers = {Answer::No};
    EXPECT_EQ(LoadText(true, file), LoadOutcome::Declined);
    EXPECT_EQ(dialogs.Texts(),
              std::vector<std::string>{
                  "It's a finished game not a position file. Do you want to replay it?"});
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(Stones(), 0);

    // Replay Game replays it without asking whether to play it on.
    Restart();
    EXPECT_EQ(LoadText(false, file), LoadOutcome::Replayed);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Done");
    EXPECT_EQ(Stones(), 9);
    EXPECT_TRUE(s.GameOver);
}

TEST_F(LoadTextBoardTest, AGameWrittenByTheWindowLoadsBackAsTheSameGame) {
    Start();
    flow.RunMenuCommand(mnuOptionsRuleDisable3344);
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    for (auto [x, y] : {std::pair{7, 7}, {3, 3}, {11, 11}})
        flow.picArray_MouseDown(x * 15 + y, LeftButton);
    ASSERT_EQ(s.MoveTop, 5);
    const GameState before = s;
    const std::string text = FormatTextBoard(s, true, std::nullopt, "now");
    flow.RunMenuCommand(mnuOptionsRuleNoRules);  // no effect during a game
    flow.EndGame();
    flow.RunMenuCommand(mnuOptionsRuleNoRules);
    ASSERT_EQ(s.Settings.Rule, 0);

    ASSERT_EQ(LoadText(true, text), LoadOutcome::Position);
    EXPECT_EQ(s.MoveTop, before.MoveTop);
    for (int i = 0; i <= s.MoveTop; ++i) {
        EXPECT_EQ(s.Moves[i].X, before.Moves[i].X);
        EXPECT_EQ(s.Moves[i].Y, before.Moves[i].Y);
        EXPECT_EQ(s.Moves[i].Side, before.Moves[i].Side);
    }
    EXPECT_EQ(s.Board, before.Board);
    EXPECT_EQ(s.Player1.Name, before.Player1.Name);
    EXPECT_EQ(s.Player2.Name, before.Player2.Name);
    EXPECT_EQ(s.Player1.Side, before.Player1.Side);
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsPc);
    EXPECT_EQ(s.Settings.Rule, 1);
    EXPECT_EQ(s.SideToMove, Black) << "White moved last, the user is Black";
}

// A game of the renju rule, or of exactly five (which the window does not offer but the
// command line records), loads under its rule; the user's rule comes back after it.
TEST_F(LoadTextBoardTest, AGameOfAnotherRuleLoadsUnderItAndTheUsersRuleComesBack) {
    const struct {
        std::int16_t rule;
        const char* line;
        const char* caption;
        const char* settings;  // in the settings line while the game runs
    } cases[] = {{RenjuRule, "Rule: Renju", "Renju Rule", "RULE: Renju"},
                 {2, "Rule: Exact", "Exactly Five Rule", "RULE: Exact"}};
    Start();
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        flow.Newgame();
        s.Settings.Rule = c.rule;
        for (auto [x, y] : {std::pair{7, 7}, {3, 3}, {7, 8}, {11, 11}})
            flow.picArray_MouseDown(x * 15 + y, LeftButton);
        const std::string text = FormatTextBoard(s, true, std::nullopt, "now");
        EXPECT_NE(text.find("\r\n" + std::string(c.line) + "\r\n"), std::string::npos);
        flow.EndGame();
        flow.RunMenuCommand(mnuOptionsRuleNoRules);
        ASSERT_EQ(s.Settings.Rule, 0);

        ASSERT_EQ(LoadText(true, text), LoadOutcome::Position);
        EXPECT_EQ(s.Settings.Rule, c.rule);
        EXPECT_EQ(form[lbStatus2].Caption, c.caption);
        EXPECT_NE(form[lbStatus3].Caption.find(c.settings), std::string::npos)
            << form[lbStatus3].Caption;
        // Options remembered meanwhile keep the user's rule, not the file's.
        flow.SaveOptions(true);
        SettingsRecord kept;
        std::int16_t reminder = 1;
        ASSERT_EQ(ReadOptionsFile(flow.OptionsPath(), kept, reminder), OptionsRead::Ok);
        EXPECT_EQ(kept.Rule, 0);
        flow.EndGame();
        EXPECT_EQ(s.Settings.Rule, 0) << "the file's rule lasts for its game";
        EXPECT_NE(form[lbStatus3].Caption.find("RULE: Free"), std::string::npos);
    }
}

}  // namespace
}  // namespace stonemark

namespace stonemark {
namespace {

class LoadPsqTest : public testing::GameFilesTest {};

// A tournament's record, named like a text board file: read by its content.
TEST_F(LoadPsqTest, ARecordLoadsAsAPositionBetweenItsPlayersOrReplays) {
    Start();
    const std::string record =
        "Piskvorky 15x15, 11:11, 0\r\n8,8,0\r\n9,7,100\r\n7,7,20\r\nfirst\r\nsecond\r\n-1\r\n";
    ASSERT_EQ(LoadText(true, record), LoadOutcome::Position);
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(s.MoveTop, 2);
    const MoveEntry expected[] = {{7, 7, Black}, {6, 8, White}, {6, 6, Black}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.Moves[i].X, expected[i].X);
        EXPECT_EQ(s.Moves[i].Y, expected[i].Y);
        EXPECT_EQ(s.Moves[i].Side, expected[i].Side);
    }
    EXPECT_EQ(s.Player1.Name, "first");
    EXPECT_EQ(s.Player2.Name, "second");
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsUser);
    EXPECT_EQ(s.SideToMove, White);

    // Replay Game asks whether to play an unfinished game on; "No" replays it.
    Restart();
    dialogs.answers = {Answer::No};
    ASSERT_EQ(LoadText(false, record), LoadOutcome::Replayed);
    EXPECT_EQ(dialogs.shown.back().title, "Done");
}

TEST_F(LoadPsqTest, AnotherBoardSizeOrABadRecordIsRefusedWithAMessage) {
    Start();
    EXPECT_EQ(LoadText(true, "Piskvorky 20x20, 11:11, 0\r\n10,10,0\r\n"), LoadOutcome::Failed);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "This PSQ game is played on a 20x20 board. Stonemark plays on 15x15 only.");
    EXPECT_EQ(Stones(), 0);
    dialogs.shown.clear();
    // A record that cannot be read says why.
    const std::pair<std::string, std::string> bad[] = {
        {"Piskvorky 15x15, 11:11, 0\r\n8,8,0\r\n8,8,0\r\n",
         "The point of \"8,8,0\" is taken twice."},
        {"Piskvorky 15x15, 11:11, 0\r\n8,8,0\r\nfirst\r\n9,9,0\r\nsecond\r\n",
         "The move line \"9,9,0\" comes after the name \"first\"."},
    };
    for (const auto& [record, reason] : bad) {
        dialogs.shown.clear();
        EXPECT_EQ(LoadText(true, record), LoadOutcome::Failed);
        EXPECT_EQ(dialogs.Texts(),
                  std::vector<std::string>{"Fail to load game / position.\r\n" + reason});
        EXPECT_EQ(Stones(), 0);
    }
}

// A blank line among the moves, or CR CR LF line ends, leave the record whole.
TEST_F(LoadPsqTest, BlankLinesAmongTheMovesAreSkipped) {
    Start();
    const std::string record =
        "Piskvorky 15x15, 11:11, 0\r\r\n8,8,0\r\r\n\r\r\n9,7,100\r\r\n7,7,20\r\r\nfirst\r\r\n"
        "second\r\r\n";
    ASSERT_EQ(LoadText(true, record), LoadOutcome::Position);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(s.MoveTop, 2);
    EXPECT_EQ(s.Player1.Name, "first");
    EXPECT_EQ(s.Player2.Name, "second");
}

}  // namespace
}  // namespace stonemark
