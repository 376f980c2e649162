// An engine chosen in the Level menu plays the computer's side: its name in the panel, its
// moves on the board, a misbehaviour losing the game with a message, nothing counted in the
// record file, and a new game or Escape calling its thinking off.
#include "files/options_file.h"
#include "files/record_file.h"
#include "flow_fixture.h"

namespace stonemark {
namespace {

using testing::FakeEngine;
using testing::Polite;

class EngineWindowTest : public ::testing::Test, protected testing::FakePorts {
  protected:
    void Start() { flow.Form_Load(); }
    void Click(int x, int y) { flow.picArray_MouseDown(x * 15 + y, LeftButton); }
    // Chooses the engine through the Level menu's file dialog.
    void ChooseEngine(const std::string& path = "/opt/engines/pbrain-fake") {
        fileDialogs.answers = {path};
        ASSERT_TRUE(flow.RunMenuCommand(mnuLevelEngine));
    }

    testing::TempDir dir;
    GameState s;
    FormModel form;
    SeededRandom random{1};
    MainForm flow{s, form, MakePorts(random, {.fileDialogs = true, .window = true, .engine = true}),
                  dir.path()};
};

TEST_F(EngineWindowTest, EngineInTheLevelMenuChoosesAProgramAndIsRemembered) {
    Start();
    EXPECT_TRUE(form[mnuLevelEngine].Enabled);
    EXPECT_FALSE(form[mnuLevelEngine].Checked);
    flow.RunMenuCommand(mnuOptionRemember);
    ChooseEngine();
    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    EXPECT_EQ(fileDialogs.requests[0].title, "Choose an Engine");
    EXPECT_TRUE(form[mnuLevelEngine].Checked);
    EXPECT_FALSE(form[mnuLevelMaster].Checked);
    EXPECT_FALSE(form[mnuLevel1].Checked);
    EXPECT_NE(form[lbStatus3].Caption.find("PC-Engine"), std::string::npos)
        << form[lbStatus3].Caption;

    SettingsRecord kept;
    std::int16_t reminder = 0;
    ASSERT_EQ(ReadOptionsFile(flow.OptionsPath(), kept, reminder), OptionsRead::Ok);
    EXPECT_EQ(kept.Engine, 1);
    EXPECT_EQ(kept.EnginePath, "/opt/engines/pbrain-fake");

    // A level takes its place again; a cancelled dialog changes nothing.
    flow.RunMenuCommand(mnuLevel1);
    EXPECT_FALSE(form[mnuLevelEngine].Checked);
    EXPECT_TRUE(form[mnuLevel1].Checked);
    ASSERT_EQ(ReadOptionsFile(flow.OptionsPath(), kept, reminder), OptionsRead::Ok);
    EXPECT_EQ(kept.Engine, 0);
    fileDialogs.answers = {std::nullopt};
    flow.RunMenuCommand(mnuLevelEngine);
    EXPECT_FALSE(form[mnuLevelEngine].Checked);
}

TEST_F(EngineWindowTest, TheEnginePlaysInPlaceOfTheLevelAndItsWinIsNotRecorded) {
    Start();
    ChooseEngine();
    engine.reply = Polite({"7,7", "8,7", "9,7", "10,7", "11,7"});
    flow.RunMenuCommand(mnuOptionsModeUserPC);  // the user has Black
    const std::pair<int, int> user[] = {{0, 0}, {14, 14}, {0, 14}, {14, 0}, {2, 12}};
    for (auto [x, y] : user) {
        if (s.GameOver) break;
        Click(x, y);
    }
    ASSERT_EQ(engine.starts.size(), 1u);
    EXPECT_EQ(engine.starts[0].program, "/opt/engines/pbrain-fake");
    EXPECT_EQ(engine.sent[0], "START 15");
    EXPECT_EQ(engine.sent[1], "INFO timeout_turn 1000") << "the think time of the Options menu";
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Winner, White);
    EXPECT_EQ(s.Board[7][11], White);
    const PlayerInfo& pc = s.Player1.Side == White ? s.Player1 : s.Player2;
    EXPECT_EQ(pc.Name, "Fake") << "the name ABOUT gave";
    EXPECT_EQ(pc.Wins, 1);
    EXPECT_EQ(s.UserLossesVsPc, 0) << "a game against an engine is not recorded";
    EXPECT_FALSE(std::filesystem::exists(flow.RecordPath()));
}

TEST_F(EngineWindowTest, TheEnginePlaysBothSidesOfTheDemonstration) {
    Start();
    ChooseEngine();
    engine.reply = Polite({"0,0", "8,7", "0,1", "9,7", "0,2", "10,7", "0,3", "11,7"});
    flow.RunMenuCommand(mnuOptionsModePCPC);  // Black opens on the centre, then the engine
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Winner, Black);
    EXPECT_EQ(s.MoveTop, 8);
    EXPECT_EQ(s.Board[7][11], Black);
    EXPECT_EQ(s.Board[3][0], White);
    EXPECT_EQ(s.Player1.Name, "Fake");
    EXPECT_EQ(s.Player2.Name, "Fake");
    EXPECT_EQ(engine.starts.size(), 1u) << "one engine plays both sides";
    EXPECT_NE(std::find(engine.sent.begin(), engine.sent.end(), "BOARD"), engine.sent.end())
        << "the side it plays changes every move: it gets the whole board";
}

TEST_F(EngineWindowTest, ItsClockRunsWhileItThinks) {
    Start();
    ChooseEngine();
    engine.reply = Polite({"7,7"});
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    std::vector<bool> runs;
    engine.duringRead = [&] { runs = {form[TimerPlayer1].Enabled, form[TimerPlayer2].Enabled}; };
    Click(0, 0);
    EXPECT_EQ(runs, (std::vector<bool>{false, true})) << "the engine's clock, not the user's";
    EXPECT_EQ(s.Board[7][7], White);
    EXPECT_TRUE(form[TimerPlayer1].Enabled);
}

TEST_F(EngineWindowTest, AMisbehavingEngineLosesItsSideOfTheDemonstrationUncounted) {
    Start();
    ChooseEngine();
    engine.reply = Polite({"7,7"});  // White's first answer: Black's centre stone
    flow.RunMenuCommand(mnuOptionsModePCPC);
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Winner, Black);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().title, "Engine");
    EXPECT_EQ(s.Player1.Wins + s.Player2.Losses, 0) << "the demonstration counts nothing";
}

TEST_F(EngineWindowTest, AMisbehavingEngineLosesWithAMessage) {
    Start();
    ChooseEngine();
    auto polite = Polite({"7,7"});
    engine.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
        if (line.starts_with("TURN 1,1")) return {{"7,7"}};  // taken by its own first stone
        return polite(line);
    };
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    Click(0, 0);
    ASSERT_FALSE(s.GameOver);
    Click(1, 1);
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Winner, Black);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().title, "Engine");
    EXPECT_EQ(dialogs.shown.back().text,
              "Fake answered 7,7, a taken point.\r\nIt loses this game.");
    EXPECT_FALSE(engine.Running());
    const PlayerInfo& user = s.Player1.Side == Black ? s.Player1 : s.Player2;
    EXPECT_EQ(user.Wins, 1);
    EXPECT_EQ(s.UserWinsVsPc, 0);

    // The next game starts the engine afresh.
    engine.reply = Polite({"7,7"});
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    Click(0, 0);
    EXPECT_EQ(engine.starts.size(), 2u);
    EXPECT_EQ(s.Board[7][7], White);
}

TEST_F(EngineWindowTest, EscapeANewGameOrClosingCallTheThinkingOff) {
    Start();
    ChooseEngine();
    engine.reply = Polite({"7,7", "8,8"});
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    // While the engine thinks about its answer the user gives up (Escape) and starts another
    // game (F4).
    dialogs.answers = {Answer::Yes};
    engine.duringRead = [&] {
        engine.duringRead = [&] {
            flow.Form_KeyDown(Key::Escape, 0);
            EXPECT_TRUE(s.GameOver);
            flow.Form_KeyDown(Key::F4, 0);
        };
    };
    Click(0, 0);
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(s.MoveTop, -1) << "the new game is empty: the old game's answer was not played";
    EXPECT_FALSE(engine.Running()) << "the engine's thinking was ended";

    // The new game goes on with the engine started afresh.
    engine.reply = Polite({"7,7"});
    Click(0, 0);
    EXPECT_EQ(s.Board[7][7], White);

    // Closing the window while it thinks.
    engine.reply = Polite({"8,8"});
    engine.duringRead = [&] { clock.closing = true; };
    Click(1, 1);
    EXPECT_EQ(s.Board[8][8], Empty);
    EXPECT_FALSE(engine.Running());
}

// Undo while the engine thinks takes the user's stone back at once, as with the master, and
// nothing the engine then sends is played: it is started afresh for the next stone.
TEST_F(EngineWindowTest, UndoWhileItThinksTakesTheStoneBackAndPlaysNothingOfIt) {
    Start();
    ChooseEngine();
    // The user takes the stone back while the engine thinks about its answer to it.
    engine.reply = [this, polite = Polite({"7,7", "8,8"})](const std::string& line) {
        if (line == "TURN 0,0") {
            engine.duringRead = [&] {
                ASSERT_TRUE(form[mnuToolsUndo].Enabled);
                flow.RunMenuCommand(mnuToolsUndo);
            };
        }
        return polite(line);
    };
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    Click(0, 0);
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(s.MoveTop, -1) << "the user's stone is taken back";
    EXPECT_EQ(s.Board[0][0], Empty);
    EXPECT_EQ(s.Board[7][7], Empty) << "the engine's answer to it is not played";
    EXPECT_EQ(s.SideToMove, Black) << "the user's move again";
    EXPECT_EQ(s.UndoCount, 1);
    EXPECT_FALSE(engine.Running()) << "its thinking was ended";

    engine.reply = Polite({"6,6"});
    Click(1, 1);
    EXPECT_EQ(engine.starts.size(), 2u) << "started afresh";
    EXPECT_EQ(s.Board[6][6], White) << "the next stone gets its answer";
    EXPECT_EQ(s.MoveTop, 1);
}

// Escape stops the demonstration at once, while an engine thinks (silent, or with its answer on
// the way) and while its stone blinks, and nothing is played after it.
struct EscapeCase {
    const char* what;
    std::int64_t answerMs;  // how long its third answer takes; -1: it never comes
    std::int64_t escapeMs;  // when Escape comes, from the third question
    std::int64_t latestMs;  // how long after Escape the demonstration may still take
    bool thinking;          // the engine is thinking then: its thinking is ended
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.what;
}

class EscapeInTheDemonstration : public EngineWindowTest,
                                 public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeInTheDemonstration, StopsItAtOnceAndNothingIsPlayedAfter) {
    const EscapeCase& c = GetParam();
    engine.UseClock(clock);
    Start();
    ChooseEngine();
    int asked = 0;
    std::int64_t escapeAt = -1;
    int stonesAtEscape = -1;
    const std::vector<std::string> moves = {"0,0", "8,7", "0,1", "9,7"};
    engine.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
        if (line.starts_with("START") || line == "RESTART") return {{"OK"}};
        if (line == "ABOUT") return {{"name=\"Fake\""}};
        if (line != "DONE" && line != "BEGIN" && !line.starts_with("TURN")) return {};
        ++asked;
        if (asked != 3) return {{moves[static_cast<std::size_t>(std::min(asked, 4) - 1)], 10}};
        escapeAt = clock.nowMs + c.escapeMs;
        clock.At(escapeAt, [&] {
            stonesAtEscape = s.MoveTop + 1;
            flow.Form_KeyDown(Key::Escape, 0);
        });
        if (c.answerMs < 0) return {};
        return {{moves[2], c.answerMs}};
    };
    flow.RunMenuCommand(mnuOptionsModePCPC);
    ASSERT_GE(escapeAt, 0);
    EXPECT_TRUE(s.GameOver) << "the demonstration is over";
    EXPECT_EQ(s.MoveTop + 1, stonesAtEscape) << "nothing was played after Escape";
    EXPECT_LE(clock.nowMs - escapeAt, c.latestMs) << "it stopped at once";
    EXPECT_EQ(s.Winner, Empty);
    for (const auto& shown : dialogs.shown)
        EXPECT_NE(shown.title, "Engine") << "the engine did nothing wrong: " << shown.text;
    if (c.thinking) {
        EXPECT_FALSE(engine.Running()) << "its thinking was ended";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EngineWindowTest, EscapeInTheDemonstration,
    ::testing::Values(EscapeCase{"a silent engine", -1, 300, 20, true},
                      EscapeCase{"an engine whose answer is on the way", 800, 300, 20, true},
                      // The blink's step of 300 ms ends first.
                      EscapeCase{"while its stone blinks", 100, 250, 300, false}));

// Level > Engine... refuses a file that cannot be run at once, in words, and keeps the choice
// as it was; a remembered engine that has gone since is said the same way when it is to play.
TEST_F(EngineWindowTest, AFileThatCannotRunIsRefusedAtTheChoiceAndSaidAtTheGame) {
    Start();
    flow.RunMenuCommand(mnuOptionRemember);
    engine.cannotRun["/home/user/engines"] = "it is a folder";
    fileDialogs.answers = {"/home/user/engines"};
    ASSERT_TRUE(flow.RunMenuCommand(mnuLevelEngine));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().title, "Engine");
    EXPECT_EQ(dialogs.shown.back().text,
              "/home/user/engines is not a program that can be run (it is a folder).");
    EXPECT_FALSE(form[mnuLevelEngine].Checked);
    EXPECT_TRUE(form[mnuLevel1].Checked) << "the choice stays as it was";
    EXPECT_EQ(s.Settings.Engine, 0);
    EXPECT_TRUE(s.Settings.EnginePath.empty());

    ChooseEngine();
    EXPECT_TRUE(form[mnuLevelEngine].Checked);
    engine.cannotRun["/opt/engines/pbrain-fake"] = "there is no such file";  // gone since
    const int shownBefore = static_cast<int>(dialogs.shown.size());
    flow.RunMenuCommand(mnuOptionsModeUserPC);  // a new game, at once
    ASSERT_EQ(static_cast<int>(dialogs.shown.size()), shownBefore + 1);
    EXPECT_EQ(dialogs.shown.back().text,
              "/opt/engines/pbrain-fake is not a program that can be run (there is no such "
              "file).")
        << "said as the game would start, and no game starts for it to lose";
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.MoveTop, -1);
    Click(0, 0);
    EXPECT_EQ(s.MoveTop, -1) << "no game: the click plays nothing";
    EXPECT_EQ(s.Player1.Wins + s.Player1.Losses + s.Player2.Wins + s.Player2.Losses, 0);
    EXPECT_TRUE(engine.starts.empty());
    EXPECT_TRUE(form[mnuGameNewGame].Enabled) << "between games, as before";

    // Gone while a game runs: it loses that game, said in the same words.
    engine.cannotRun.clear();
    flow.RunMenuCommand(mnuGameNewGame);
    engine.cannotRun["/opt/engines/pbrain-fake"] = "there is no such file";
    Click(0, 0);
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(dialogs.shown.back().text,
              "/opt/engines/pbrain-fake is not a program that can be run (there is no such "
              "file).\r\nIt loses this game.");
}

// A long engine name keeps the game line whole: its start and end (where a demonstration's _A
// and _B are), and the colours after it.
TEST_F(EngineWindowTest, ALongEngineNameLeavesTheGameLineWhole) {
    Start();
    ChooseEngine("/tmp/pbrain-a-very-long-engine-name-indeed");
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    EXPECT_EQ(form[lbStatus].Caption, "Practise: pbrain-a-v\u2026ndeed(White) vs User(Black)");
    ChooseEngine(
        "/opt/engines/pbrain-\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    EXPECT_EQ(form[lbStatus].Caption,
              "Practise: pbrain-\u00e9\u00e9\u00e9\u2026\u00e9\u00e9\u00e9\u00e9\u00e9(White) vs "
              "User(Black)")
        << "cut between characters, never inside one";
}

// Another engine is another opponent: its panel counts from nothing, and once an engine has
// told its name the panel says that name whenever it is chosen again.
TEST_F(EngineWindowTest, ANewEngineStartsWithItsOwnScoreAndKeepsItsToldName) {
    Start();
    ChooseEngine();
    engine.reply = Polite({"7,7", "8,7", "9,7", "10,7", "11,7"});
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    for (auto [x, y] : {std::pair{0, 0}, {14, 14}, {0, 14}, {14, 0}, {2, 12}}) {
        if (s.GameOver) break;
        Click(x, y);
    }
    ASSERT_TRUE(s.GameOver);
    ASSERT_EQ(s.Player2.Name, "Fake");
    ASSERT_EQ(s.Player2.Wins, 1);
    ASSERT_EQ(s.Player1.Losses, 1);

    ChooseEngine("/opt/engines/pbrain-other");
    EXPECT_EQ(s.Player2.Name, "pbrain-other") << "its file's name until it tells its own";
    EXPECT_EQ(form[lbNamePlayer2].Caption, "pbrain-other");
    EXPECT_EQ(s.Player2.Wins + s.Player1.Losses, 0) << "not the other engine's score";
    EXPECT_EQ(form[lbWinCountPlayer2].Caption, "Win:  0");
    EXPECT_EQ(form[lbLoseCountPlayer1].Caption.back(), '0');
    engine.reply = [polite =
                        Polite({"7,7"})](const std::string& line) -> std::vector<FakeEngine::Out> {
        if (line == "ABOUT") return {{"name=\"Other\""}};
        return polite(line);
    };
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    Click(0, 0);
    EXPECT_EQ(s.Player2.Name, "Other");

    ChooseEngine();  // the first again: it has told its name
    EXPECT_EQ(s.Player2.Name, "Fake");
    EXPECT_EQ(form[lbNamePlayer2].Caption, "Fake");
    flow.RunMenuCommand(mnuOptionsThink3);  // another think time: it is started afresh
    EXPECT_EQ(form[lbNamePlayer2].Caption, "Fake");
}

TEST_F(EngineWindowTest, AnEngineThatCannotStartLosesWithTheReason) {
    Start();
    ChooseEngine("/nowhere/engine");
    engine.refuseStart = true;
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    Click(0, 0);
    EXPECT_TRUE(s.GameOver);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text,
              "The engine /nowhere/engine could not be started: No such file or "
              "directory\r\nIt loses this game.");
}

}  // namespace
}  // namespace stonemark
