// The Game menu's file commands: Save Game, Save Position, Load Position and Replay Game, with
// their dialogs, names, questions and messages.
#include "files/psq.h"
#include "files/text_board.h"
#include "game_files_fixture.h"

namespace stonemark {
namespace {

using testing::GameFilesTest;
using testing::kPosition;
using testing::kTiedGame;
using testing::ReadBytes;
using testing::WriteBytes;

class GameFilesCommands : public GameFilesTest {
  protected:
    // A game of USER vs PC with three stones of the user's and three of the computer's.
    void PlaySomeMoves() {
        Start();
        flow.RunMenuCommand(mnuOptionsModeUserPC);
        for (auto [x, y] : {std::pair{7, 7}, {3, 3}, {11, 11}})
            flow.picArray_MouseDown(x * 15 + y, LeftButton);
        ASSERT_EQ(s.MoveTop, 5);
    }
    std::filesystem::path Games() const { return dir / "games"; }
    void Answer(const std::filesystem::path& path) { fileDialogs.answers.push_back(path.string()); }
};

TEST_F(GameFilesCommands, SaveGameWritesTheRunningGameAsNotOverInTheGamesFolder) {
    PlaySomeMoves();
    Answer(Games() / "first");
    flow.RunMenuCommand(mnuGameSaveGame);

    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    const FileDialogRequest& r = fileDialogs.requests[0];
    EXPECT_EQ(r.kind, FileDialogKind::Save);
    EXPECT_EQ(r.folder, Games());
    EXPECT_TRUE(std::filesystem::is_directory(Games())) << "made when missing";
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].name, ".txt");
    EXPECT_EQ(r.filters[0].pattern, "*.txt");
    EXPECT_EQ(r.defaultSuffix, "txt");

    // No draw was agreed: the game is written with the words Save Position writes.
    const std::string saved = ReadBytes(Games() / "first.txt");
    EXPECT_EQ(saved, FormatTextBoard(s, true, std::nullopt, "12/11/2026 8:41:07 PM"));
    EXPECT_NE(saved.find("\r\nGame is not over yet.\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("tie"), std::string::npos);
    EXPECT_EQ(saved.find("0.5-0.5"), std::string::npos);
    EXPECT_NE(saved.find("\r\nGame saved at: 12/11/2026 8:41:07 PM\r\n"), std::string::npos);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(s.GameOver) << "saving leaves the game running";
}

TEST_F(GameFilesCommands, ARunningGameSavedAsAGameLoadsAndPlaysOn) {
    PlaySomeMoves();
    const GameState before = s;
    Answer(Games() / "running");
    flow.RunMenuCommand(mnuGameSaveGame);
    flow.cmdPlayer1Giveup_Click();  // Yes
    dialogs.shown.clear();

    Answer(Games() / "running.txt");
    flow.RunMenuCommand(mnuGameLoadPosition);
    EXPECT_TRUE(dialogs.shown.empty()) << "not called a finished game";
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(s.Board, before.Board);
    EXPECT_EQ(s.SideToMove, Black);
}

TEST_F(GameFilesCommands, AFinishedGameIsSavedWithItsResult) {
    PlaySomeMoves();
    flow.cmdPlayer1Giveup_Click();  // Yes: the computer wins
    ASSERT_TRUE(s.GameOver);
    Answer(Games() / "lost");
    flow.RunMenuCommand(mnuGameSaveGame);
    const std::string saved = ReadBytes(Games() / "lost.txt");
    EXPECT_EQ(saved, FormatTextBoard(s, false, std::nullopt, "12/11/2026 8:41:07 PM"));
    EXPECT_NE(saved.find("\r\nGame won by PC1\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find(" 0-1\r\n"), std::string::npos);
}

TEST_F(GameFilesCommands, SaveNamesGetTxtUnlessTheyEndInIt) {
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"plain", "plain.txt"},   {"upper.TXT", "upper.TXT"}, {"mail.qem", "mail.qem.txt"},
        {"done.txt", "done.txt"}, {"Mixed.tXt", "Mixed.tXt"}, {"x", "x.txt"},
    };
    PlaySomeMoves();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Answer(Games() / c.typed);
        flow.RunMenuCommand(mnuGameSavePosition);
        EXPECT_TRUE(std::filesystem::is_regular_file(Games() / c.written));
        EXPECT_NE(ReadBytes(Games() / c.written).find("\r\nGame is not over yet.\r\n"),
                  std::string::npos);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Games()), {}),
              static_cast<long>(std::size(cases)));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GameFilesCommands, AnEmptyNameIsRefusedAndACancelSaysNothing) {
    PlaySomeMoves();
    fileDialogs.answers = {std::string(), std::nullopt};
    flow.RunMenuCommand(mnuGameSaveGame);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"You haven't given a legal file name!"});
    EXPECT_EQ(dialogs.shown[0].title, "Error");
    flow.RunMenuCommand(mnuGameSaveGame);
    EXPECT_EQ(dialogs.shown.size(), 1u) << "a cancelled dialog ends the command silently";
    EXPECT_TRUE(std::filesystem::is_empty(Games()));
}

TEST_F(GameFilesCommands, ASaveThatCannotBeWrittenSaysSoAndLeavesTheOldFile) {
    PlaySomeMoves();
    std::filesystem::create_directories(Games() / "taken.txt");
    WriteBytes(Games() / "old.txt", "the old game");
    const struct {
        std::filesystem::path name;
        std::errc why;
    } cases[] = {{Games() / "taken.txt", std::errc::is_a_directory},
                 {Games() / "no such folder" / "game.txt", std::errc::no_such_file_or_directory}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.string());
        dialogs.shown.clear();
        Answer(c.name);
        flow.RunMenuCommand(mnuGameSaveGame);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "Error");
        EXPECT_EQ(dialogs.shown[0].text, "Fail to save game / position.\r\n" + c.name.string() +
                                             ": " + std::make_error_code(c.why).message())
            << "the message names the file and the system's reason";
    }
    EXPECT_TRUE(std::filesystem::is_directory(Games() / "taken.txt"));
    EXPECT_EQ(ReadBytes(Games() / "old.txt"), "the old game");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Games()), {}), 2)
        << "no temporary file left behind";
}

TEST_F(GameFilesCommands, SavingAPositionInAChallengeWarnsFirst) {
    PlaySomeMoves();
    s.Challenging = true;
    Answer(Games() / "challenge");
    flow.RunMenuCommand(mnuGameSavePosition);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Warning");
    EXPECT_EQ(dialogs.shown[0].text,
              "Only the game position will be saved not the challenging position.");
    EXPECT_EQ(fileDialogs.requests.size(), 1u) << "the dialog comes after the warning";
    EXPECT_TRUE(std::filesystem::exists(Games() / "challenge.txt"));

    flow.RunMenuCommand(mnuGameSaveGame);
    EXPECT_EQ(dialogs.shown.size(), 1u) << "a saved game gets no warning";

    s.Challenging = false;
    Answer(Games() / "plain");
    flow.RunMenuCommand(mnuGameSavePosition);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(GameFilesCommands, ASavedPositionLoadsBackAndGoesOn) {
    PlaySomeMoves();
    const GameState before = s;
    Answer(Games() / "pos");
    flow.RunMenuCommand(mnuGameSavePosition);
    flow.cmdPlayer1Giveup_Click();  // Yes
    ASSERT_TRUE(s.GameOver);
    dialogs.shown.clear();

    Answer(Games() / "pos.txt");
    flow.RunMenuCommand(mnuGameLoadPosition);
    ASSERT_EQ(fileDialogs.requests.size(), 2u);
    const FileDialogRequest& r = fileDialogs.requests[1];
    EXPECT_EQ(r.kind, FileDialogKind::Open);
    ASSERT_EQ(r.filters.size(), 3u);
    EXPECT_EQ(r.filters[1].pattern, "*.qem");
    EXPECT_EQ(r.filters[2].name, "All files");
    EXPECT_EQ(r.filters[2].pattern, "*.*");
    EXPECT_EQ(r.defaultSuffix, "");

    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(s.MoveTop, before.MoveTop);
    EXPECT_EQ(s.Board, before.Board);
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsPc);
    EXPECT_EQ(s.Player1.Name, "User");
    EXPECT_EQ(s.SideToMove, Black);
    flow.picArray_MouseDown(0, LeftButton);
    EXPECT_EQ(s.MoveTop, before.MoveTop + 2) << "the user's stone and the computer's answer";
}

TEST_F(GameFilesCommands, ASavedGameReplaysAndFinishes) {
    PlaySomeMoves();
    flow.cmdPlayer1Giveup_Click();  // Yes
    dialogs.shown.clear();
    Answer(Games() / "game");
    flow.RunMenuCommand(mnuGameSaveGame);
    Answer(Games() / "game.txt");
    flow.RunMenuCommand(mnuGameReplayGame);
    EXPECT_EQ(fileDialogs.requests.back().filters.size(), 3u);
    EXPECT_EQ(clock.secondWaits.size(), 6u);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Finished replaying. User - PC1 0-1"});
    EXPECT_EQ(form[lbStatus2].Caption, "Result: User - PC1 0-1");
}

TEST_F(GameFilesCommands, OpeningAFileThatIsNotThereSaysSo) {
    Start();
    struct Case {
        Control item;
        std::string name;
        const char* message;
    };
    const Case cases[] = {
        {mnuGameLoadPosition, (Games() / "nothing.txt").string(), "No valid position file."},
        {mnuGameReplayGame, (Games() / "nothing.txt").string(), "File does not exist."},
        {mnuGameLoadPosition, "", "No valid position file."},
        {mnuGameReplayGame, Games().string(), "File does not exist."},  // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.shown.clear();
        fileDialogs.answers = {c.name};
        flow.RunMenuCommand(c.item);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "Error");
        EXPECT_EQ(dialogs.shown[0].text, c.message);
    }
}

TEST_F(GameFilesCommands, LoadPositionEndsTheGameEvenWhenTheDialogIsCancelled) {
    PlaySomeMoves();
    Files().mnuGameLoadPosition_Click();
    EXPECT_TRUE(s.GameOver);
    EXPECT_TRUE(form[mnuGameNewGame].Enabled);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(s.MoveTop, 5) << "the stones stay";
}

TEST_F(GameFilesCommands, LoadAndReplayAreOnlyThereBetweenGames) {
    PlaySomeMoves();
    Answer(Games() / "x.txt");
    flow.RunMenuCommand(mnuGameLoadPosition);
    flow.RunMenuCommand(mnuGameReplayGame);
    EXPECT_TRUE(fileDialogs.requests.empty());
    EXPECT_FALSE(s.GameOver);
}

TEST_F(GameFilesCommands, AFileNamedAtStartIsLoadedAsLoadPositionWould) {
    Start();
    const auto position = Write("position.txt", kPosition);
    const auto game = Write("game.txt", kTiedGame);
    Files().OpenGameFile(position);
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(s.MoveTop, 2);
    EXPECT_TRUE(fileDialogs.requests.empty());

    Files().OpenGameFile(game);  // a game runs: nothing
    EXPECT_TRUE(dialogs.shown.empty());
    flow.EndGame();

    dialogs.answers = {Answer::Yes};  // replay it
    Files().OpenGameFile(game);
    EXPECT_EQ(dialogs.shown.front().text,
              "It's a finished game not a position file. Do you want to replay it?");
    EXPECT_EQ(dialogs.shown.back().title, "Done");

    dialogs.shown.clear();
    Files().OpenGameFile(dir / "missing.txt");
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"No valid position file."});
}

// A PSQ record the program wrote itself loads after a game as it does before any: nothing of the
// game played is carried into the record's moves.
TEST_F(GameFilesCommands, APsqRecordLoadsAndReplaysAfterAGameWasPlayed) {
    PlaySomeMoves();
    const std::string record = FormatPsq(PsqFromState(s, "first", "second"));
    const GameState played = s;
    const auto path = Write("record.psq", record);
    flow.cmdPlayer1Giveup_Click();  // Yes
    ASSERT_TRUE(s.GameOver);
    dialogs.shown.clear();

    Answer(path);
    flow.RunMenuCommand(mnuGameLoadPosition);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().front();
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(s.MoveTop, played.MoveTop);
    EXPECT_EQ(s.Board, played.Board);
    EXPECT_EQ(s.Player1.Name, "first");
    EXPECT_EQ(s.Player2.Name, "second");
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsUser);

    flow.cmdPlayer1Giveup_Click();  // Yes
    ASSERT_TRUE(s.GameOver);
    dialogs.shown.clear();
    dialogs.answers = {Answer::No};  // replay the unfinished game rather than play it on
    Answer(path);
    flow.RunMenuCommand(mnuGameReplayGame);
    EXPECT_EQ(dialogs.shown.back().title, "Done") << dialogs.shown.back().text;
    EXPECT_EQ(clock.secondWaits.size(), 6u) << "one wait a stone";
    EXPECT_EQ(s.Board, played.Board);
}

TEST_F(GameFilesCommands, TheDateLineStaysOnOneLine) {
    PlaySomeMoves();
    localTime.text = "13.12.2026\r\n01:02:03";
    Answer(Games() / "date");
    flow.RunMenuCommand(mnuGameSaveGame);
    EXPECT_NE(ReadBytes(Games() / "date.txt").find("\r\nGame saved at: 13.12.2026  01:02:03\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace stonemark
