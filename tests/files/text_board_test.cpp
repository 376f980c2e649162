/*
 * Tests the text-board save format in both directions: a fixed three-move game is formatted and
 * compared byte for byte with the expected CR LF text, and written files or hand-made strings are
 * parsed back. The reader is used in a fixed order: OpenText or Open, then ReadHeader, then
 * ReadMoves with the board size. Each step returns false on failure and leaves a non-empty
 * problem(). The writer's result and score lines depend on the boolean it is given, the winner and
 * the e-mail flag. The reader takes its finished flag, names, rule and mode from the header lines.
 */
#include "files/text_board.h"

#include <gtest/gtest.h>

#include "game/rules/renju.h"
#include "support/boards.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"

namespace stonemark {
namespace {

using testing::TempDir;

using testing::CrLf;

// Lays the stones and records each move, Black first. The side flips by negation, so this relies
// on White being the negative of Black.
void Play(GameState& s, std::initializer_list<std::pair<int, int>> points) {
    Stone side = Black;
    for (auto [x, y] : points) {
        s.Board[x][y] = side;
        PushMove(s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), side);
        side = static_cast<Stone>(-side);
    }
}

// The three-move game of USER against PC5: H8, I9, G9.
GameState UserAgainstPc5() {
    GameState s = testing::NewState(5);
    s.Settings.Mode = GameMode::UserVsPc;
    s.Player1 = {Black, "User"};
    s.Player2 = {White, "PC5"};
    // Board[x][y] has x as the row counted down from 15 and y as the column from A. So (7,7) is
    // H8, (6,8) is I9 and (6,6) is G9, the moves the example lists.
    Play(s, {{7, 7}, {6, 8}, {6, 6}});
    return s;
}

// Every board line is 37 characters wide: four for the left label, fifteen cells of two
// characters, and three for the right label. One-digit rows pad both labels so the width stays the
// same.
const std::string kEmptyRow15 = " 15 . . . . . . . . . . . . . . . 15 ";

// Only the result line and the players line vary between uses. Moves are listed two to a line, six
// spaces followed by a seven-character MoveText each, so "      1 H8     2 I9 " is 6 + 7 + 7
// characters.
std::string ExampleFile(std::string_view result, std::string_view players) {
    return CrLf({
        "User(Black) vs PC5(White)",
        "Mode: 1",
        "Rule: Free",
        "Game saved at: 12/11/2026 8:41:07 PM",
        "",
        result,
        "",
        "          X=Black   O=White          ",
        "                                     ",
        "    A B C D E F G H I J K L M N O    ",
        kEmptyRow15,
        " 14 . . . . . . . . . . . . . . . 14 ",
        " 13 . . . . . . . . . . . . . . . 13 ",
        " 12 . . . . . . . . . . . . . . . 12 ",
        " 11 . . . . . . . . . . . . . . . 11 ",
        " 10 . . . . . . . . . . . . . . . 10 ",
        "  9 . . . . . . X . O . . . . . . 9  ",
        "  8 . . . . . . . X . . . . . . . 8  ",
        "  7 . . . . . . . . . . . . . . . 7  ",
        "  6 . . . . . . . . . . . . . . . 6  ",
        "  5 . . . . . . . . . . . . . . . 5  ",
        "  4 . . . . . . . . . . . . . . . 4  ",
        "  3 . . . . . . . . . . . . . . . 3  ",
        "  2 . . . . . . . . . . . . . . . 2  ",
        "  1 . . . . . . . . . . . . . . . 1  ",
        "    A B C D E F G H I J K L M N O    ",
        "",
        "    ----- Text Board -----",
        "      Eks      Ohs",
        players,
        "      1 H8     2 I9 ",
        "      3 G9 ",
    });
}

// Passed in place of the clock so the "Game saved at" line matches the example exactly.
constexpr std::string_view kSavedAt = "12/11/2026 8:41:07 PM";

TEST(TextBoardWriter, ReproducesTheExamplePositionByteForByte) {
    // With true and no winner, the result reads "Game is not over yet." and the players line
    // carries no score.
    EXPECT_EQ(FormatTextBoard(UserAgainstPc5(), true, std::nullopt, kSavedAt),
              ExampleFile("Game is not over yet.", "     User - PC5"));
}

TEST(TextBoardWriter, AGameStillRunningIsSavedAsATie) {
    // With false and no winner, the same position is written as a tie and scored 0.5-0.5.
    EXPECT_EQ(FormatTextBoard(UserAgainstPc5(), false, std::nullopt, kSavedAt),
              ExampleFile("Game was a tie.", "     User - PC5 0.5-0.5"));
}

TEST(TextBoardWriter, ResultAndScoreFollowTheWinner) {
    GameState s = UserAgainstPc5();
    // A White win is scored 0-1 and a Black win 1-0. The winner is named by the player's name, not
    // by colour.
    s.Winner = White;
    std::string text = FormatTextBoard(s, false, std::nullopt, kSavedAt);
    EXPECT_NE(text.find("\r\nGame won by PC5\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n     User - PC5 0-1\r\n"), std::string::npos);
    s.Winner = Black;
    text = FormatTextBoard(s, false, std::nullopt, kSavedAt);
    EXPECT_NE(text.find("\r\nGame won by User\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n     User - PC5 1-0\r\n"), std::string::npos);

    // Panel 2 playing Black is named first.
    s.Player1.Side = White;
    // Only the sides are swapped, so the first line must list the Black player first whichever
    // panel holds him. rfind with position 0 checks for a prefix.
    s.Player2.Side = Black;
    text = FormatTextBoard(s, true, std::nullopt, kSavedAt);
    EXPECT_EQ(text.rfind("PC5(Black) vs User(White)\r\n", 0), 0u);
}

TEST(TextBoardWriter, EmailLinesAndTheFlagThatEndsAPosition) {
    GameState s = UserAgainstPc5();
    // The prefix check stops at "Rule: ", so nothing is asserted about what rule 7 is written as.
    s.Settings.Rule = 7;
    // The address pair is written on the line after the title, followed by the flag and the flag
    // legend, before Mode.
    const EmailLines email{"them@example.org", "me@example.org", 3};
    const std::string text = FormatTextBoard(s, true, email, kSavedAt);
    EXPECT_EQ(text.rfind(CrLf({"User(Black) vs PC5(White)", "them@example.org vs me@example.org",
                               "EmailGameFlag: 3",
                               "Flag Constant: 1-normal 2-Draw Request 3-Resign 4-Draw 5-Win",
                               "Mode: 1", "Rule: "}),
                         0),
              0u);
    // true was passed, yet with flag 3 the result is a tie, not "not over yet" as the plain game
    // gives.
    EXPECT_NE(text.find("Game was a tie."), std::string::npos) << "a resignation is not a position";
    EXPECT_NE(text.find("User - PC5 0.5-0.5"), std::string::npos);
}

// A game of the renju rule names it on its rule line.  An older copy takes a rule only from a
// "Rule:" line holding "Free" or "Advanced": it reads none here, and loads the game under the
// rule in force in it.
TEST(TextBoardWriter, NamesTheRenjuRuleInAWayOlderCopiesPassOver) {
    GameState s = UserAgainstPc5();
    s.Settings.Rule = RenjuRule;
    const std::string text = FormatTextBoard(s, true, std::nullopt, kSavedAt);
    const auto at = text.find("\r\nRule: Renju\r\n");
    ASSERT_NE(at, std::string::npos) << text;
    // at points at the CR LF before the rule line. Adding 2 skips that pair, and the length runs
    // to the next CR.
    const std::string line = text.substr(at + 2, text.find('\r', at + 2) - at - 2);
    EXPECT_EQ(line.find("Free"), std::string::npos);
    EXPECT_EQ(line.find("Advanced"), std::string::npos);

    TextBoardReader reader;
    reader.OpenText(text);
    ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
    EXPECT_EQ(reader.header().rule, RenjuRule);
    ASSERT_TRUE(reader.ReadMoves(15)) << reader.problem();
    EXPECT_EQ(reader.moves().size(), 3u);

    // The files of before read as they did.
    for (const auto& [written, rule] :
         {std::pair{"Rule: Free", 0}, std::pair{"Rule: Advanced", 1}, std::pair{"Rule: ", -1}}) {
        std::string old = text;
        // Each older form replaces the rule line in place. A bare "Rule: " must read as no rule at
        // all, hence value_or(-1).
        old.replace(at + 2, line.size(), written);
        reader.OpenText(old);
        ASSERT_TRUE(reader.ReadHeader(false));
        EXPECT_EQ(reader.header().rule.value_or(-1), rule) << written;
    }
}

TEST(TextBoardWriter, EachRuleIsNamedAndReadBack) {
    const struct {
        std::int16_t rule;
        const char* line;
    } cases[] = {
        {0, "Rule: Free"}, {1, "Rule: Advanced"}, {2, "Rule: Exact"}, {RenjuRule, "Rule: Renju"}};
    for (const auto& c : cases) {
        GameState s = UserAgainstPc5();
        s.Settings.Rule = c.rule;
        const std::string text = FormatTextBoard(s, true, std::nullopt, kSavedAt);
        EXPECT_NE(text.find("\r\n" + std::string(c.line) + "\r\n"), std::string::npos) << text;
        TextBoardReader reader;
        reader.OpenText(text);
        ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
        EXPECT_EQ(reader.header().rule, c.rule) << c.line;
    }
}

// Gives the 1-based move number right-aligned in three characters, then a space and the
// coordinate, padded to seven. Index 11 at (0,0) gives " 12 A15", and index 99 at (14,14) gives
// "100 O1 ".
TEST(MoveText, IsSevenCharacters) {
    struct Case {
        MoveEntry move;
        int index;
        const char* text;
    };
    for (const Case& c :
         {Case{{7, 7, Black}, 0, "  1 H8 "}, Case{{0, 0, White}, 11, " 12 A15"},
          Case{{14, 14, White}, 99, "100 O1 "}, Case{{5, 9, Black}, 9, " 10 J10"}}) {
        EXPECT_EQ(MoveText(c.move, c.index), c.text);
    }
    EXPECT_EQ(CellChar(Black), "X");
    EXPECT_EQ(CellChar(White), "O");
    EXPECT_EQ(CellChar(Empty), ".");
    // A value that is none of Black, White or Empty yields an empty string.
    EXPECT_EQ(CellChar(2), "");
}

TEST(TextBoardReader, ReadsTheExampleBack) {
    TextBoardReader reader;
    reader.OpenText(ExampleFile("Game is not over yet.", "     User - PC5"));
    ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
    const TextBoardHeader& h = reader.header();
    EXPECT_FALSE(h.finished);
    EXPECT_EQ(h.rule, 0);
    EXPECT_EQ(h.mode, GameMode::UserVsPc);
    EXPECT_EQ(h.player1.Name, "User");
    EXPECT_EQ(h.player1.Side, Black);
    EXPECT_EQ(h.player2.Name, "PC5");
    EXPECT_EQ(h.player2.Side, White);
    // 15 is the board size the coordinates are checked against. Row 16 and column P are rejected
    // below.
    ASSERT_TRUE(reader.ReadMoves(15)) << reader.problem();
    const std::vector<MoveEntry> expected = {{7, 7, Black}, {6, 8, White}, {6, 6, Black}};
    ASSERT_EQ(reader.moves().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reader.moves()[i].X, expected[i].X);
        EXPECT_EQ(reader.moves()[i].Y, expected[i].Y);
        EXPECT_EQ(reader.moves()[i].Side, expected[i].Side);
    }
}

// A tie counts as finished here because of its result line. The same 0.5-0.5 score with no such
// line reads as unfinished in PlayersLineForms. A 1-0 score alone is enough.
TEST(TextBoardReader, KnowsAFinishedGame) {
    for (const auto& [result, players] : std::vector<std::pair<std::string, std::string>>{
             {"Game was a tie.", "     User - PC5 0.5-0.5"},
             {"Game won by PC5", "     User - PC5 0-1"},
             {"", "     User - PC5 1-0"}}) {
        TextBoardReader reader;
        reader.OpenText(ExampleFile(result, players));
        ASSERT_TRUE(reader.ReadHeader(false));
        EXPECT_TRUE(reader.header().finished) << players;
        EXPECT_EQ(reader.header().whiteName, "PC5");
    }
}

TEST(TextBoardReader, RoundTripsThroughAFile) {
    TempDir dir;
    GameState s = UserAgainstPc5();
    s.Settings.Rule = 1;
    s.Settings.Mode = GameMode::UserVsUser;
    s.Winner = Black;
    // The arguments between the path and the saved-at text are not asserted on. Only the rule,
    // mode, finished flag and move count are read back.
    ASSERT_TRUE(WriteTextBoard(s, false, dir / "game.txt", false, 0, kSavedAt));
    TextBoardReader reader;
    ASSERT_TRUE(reader.Open(dir / "game.txt"));
    ASSERT_TRUE(reader.ReadHeader(false));
    EXPECT_EQ(reader.header().rule, 1);
    EXPECT_EQ(reader.header().mode, GameMode::UserVsUser);
    EXPECT_TRUE(reader.header().finished);
    ASSERT_TRUE(reader.ReadMoves(15));
    EXPECT_EQ(reader.moves().size(), 3u);
    // Writing leaves exactly one entry in the directory, the game file itself.
    EXPECT_EQ(dir.Entries(), 1u);
}

TEST(TextBoardReader, AHandMadeFileNeedsOnlyTheMarkerThePlayersAndTheMoves) {
    TextBoardReader reader;
    // The line after the marker is skipped whatever it holds, because it stands where "Eks Ohs"
    // would. LF-only line ends and loosely spaced moves are accepted.
    reader.OpenText("    ----- Text Board -----\nanything at all\nAlice - Bob\n1 H8 2 H9\n3 A1\n");
    ASSERT_TRUE(reader.ReadHeader(false));
    EXPECT_FALSE(reader.header().rule);
    EXPECT_FALSE(reader.header().mode);
    EXPECT_EQ(reader.header().blackName, "Alice");
    EXPECT_EQ(reader.header().whiteName, "Bob");
    ASSERT_TRUE(reader.ReadMoves(15));
    EXPECT_EQ(reader.moves().size(), 3u);
}

TEST(TextBoardReader, MoveListsEndAsTheyShould) {
    struct Case {
        const char* moves;
        std::size_t count;
    };
    for (const Case& c : {
             // Moves are read in pairs per line. A line with one move, an empty line or the end of
             // the text ends the list, and anything after is ignored.
             Case{"  1 H8  2 I9\r\n  3 G9  4 A1\r\n", 4},
             Case{"  1 H8\r\n  3 G9  4 A1\r\n", 1},      // a single move ends the list
             Case{"  1 H8  2 I9\r\n\r\n  3 G9\r\n", 2},  // so does an empty line
             Case{"  7 H8  1 I9\r\n 99 G9\r\n", 3},      // numbers are not checked
             Case{"  1 H8 \r\n", 1}, Case{"1    H8      2     I9", 2}, Case{"", 0},
             Case{"  1 H8  2 I9\n\r  3 G9  4 A1\n\r", 4},  // LF CR is one line end, like CR LF
             Case{"  1 H8  2 I9\n\r\n\r  3 G9\n\r", 2},    // and two of them an empty line
         }) {
        TextBoardReader reader;
        // No marker line here: the "Eks Ohs" line alone lets the header be found.
        reader.OpenText(std::string("Eks Ohs\r\nA - B\r\n") + c.moves);
        ASSERT_TRUE(reader.ReadHeader(false));
        ASSERT_TRUE(reader.ReadMoves(15)) << c.moves << ": " << reader.problem();
        EXPECT_EQ(reader.moves().size(), c.count) << c.moves;
    }
}

TEST(TextBoardReader, FailsOnBadFiles) {
    struct Case {
        const char* name;
        std::string text;
        bool headerFails;
    };
    const std::vector<Case> cases = {
        {"empty file", "", true},
        {"no players line", "Mode: 1\r\n    ----- Text Board -----\r\n      Eks      Ohs\r\n",
         true},
        {"ends at the marker", "    ----- Text Board -----", true},
        {"mode beyond 16 bits", "Mode: 99999\r\nEks Ohs\r\nA - B\r\n", true},
        {"a coordinate without its number", "Eks Ohs\nA - B\nH8\n", false},
        {"White's move without its number", "Eks Ohs\nA - B\n1 H8 I9\n", false},
        {"off the board", "Eks Ohs\nA - B\n1 P8\n", false},
        {"row 16", "Eks Ohs\nA - B\n1 H16\n", false},
        {"row 0", "Eks Ohs\nA - B\n1 H0\n", false},
        {"lower case", "Eks Ohs\nA - B\n1 h8\n", false},
        {"one point twice", "Eks Ohs\nA - B\n1 H8 2 I9\n3 H8\n", false},
        {"huge row", "Eks Ohs\nA - B\n1 H99999999999999999999\n", false},
    };
    for (const Case& c : cases) {
        TextBoardReader reader;
        reader.OpenText(c.text);
        const bool header = reader.ReadHeader(false);
        EXPECT_EQ(header, !c.headerFails) << c.name;
        if (header) {
            EXPECT_FALSE(reader.ReadMoves(15)) << c.name;
        }
        // Every failure, in the header or in the moves, leaves a reason in problem().
        EXPECT_FALSE(reader.problem().empty()) << c.name;
    }
    TextBoardReader missing;
    TempDir dir;
    // A file that does not exist fails at Open, before any header is read.
    EXPECT_FALSE(missing.Open(dir / "none.txt"));
}

TEST(TextBoardReader, KeepsWhatTheHeaderReadBeforeFailing) {
    TextBoardReader reader;
    reader.OpenText("Rule: Advanced\r\nMode: 4\r\nno marker follows\r\n");
    // The header fails for want of a players line, yet the rule and mode read before it are kept.
    EXPECT_FALSE(reader.ReadHeader(false));
    EXPECT_EQ(reader.header().rule, 1);
    EXPECT_EQ(reader.header().mode, 4);
}

TEST(TextBoardReader, PlayersLineForms) {
    struct Case {
        const char* line;
        const char* black;
        const char* white;
        bool finished;
        const char* panel1;
    };
    // Names are split at " - ", or else at the first space, so "Ann Bob Carol" gives White "Bob
    // Carol". Missing names default to Black and White. A 1-0 or 0-1 score marks the game
    // finished.
    for (const Case& c : {
             Case{"     User - PC5", "User", "PC5", false, "User"},
             Case{"  PC3 - user 0-1  ", "PC3", "user", true, "user"},  // PC against USER
             Case{"Ann - Bob 0.5-0.5", "Ann", "Bob", false, "Ann"},
             Case{"Ann - Bob 1-0", "Ann", "Bob", true, "Ann"},
             Case{"Ann Bob Carol", "Ann", "Bob Carol", false, "Ann"},
             Case{"Solo", "Black", "White", false, "Black"},
             Case{"", "Black", "White", false, "Black"},
         }) {
        TextBoardReader reader;
        reader.OpenText(std::string("Eks Ohs\n") + c.line + "\n");
        ASSERT_TRUE(reader.ReadHeader(false)) << c.line;
        const TextBoardHeader& h = reader.header();
        EXPECT_EQ(h.blackName, c.black) << c.line;
        EXPECT_EQ(h.whiteName, c.white) << c.line;
        EXPECT_EQ(h.finished, c.finished) << c.line;
        EXPECT_EQ(h.player1.Name, c.panel1) << c.line;
    }
}

TEST(TextBoardReader, EmailHeaderLines) {
    const std::string text =
        "Me(Black) vs You(White)\r\nyou@example.org vs me@example.org\r\nEmailGameFlag: 2\r\n"
        "Flag Constant: 1-normal 2-Draw Request 3-Resign 4-Draw 5-Win\r\nMode: 5\r\n"
        "    ----- Text Board -----\r\n      Eks      Ohs\r\n     Me - You\r\n      1 H8 \r\n";
    TextBoardReader email;
    email.OpenText(text);
    // The argument decides whether the address line is read. The plain reader below still passes
    // over it and reads the flag.
    ASSERT_TRUE(email.ReadHeader(true));
    ASSERT_TRUE(email.header().addresses);
    EXPECT_EQ(email.header().addresses->first, "you@example.org");
    EXPECT_EQ(email.header().addresses->second, "me@example.org");
    EXPECT_EQ(email.header().emailFlag, 2);

    TextBoardReader plain;
    plain.OpenText(text);
    ASSERT_TRUE(plain.ReadHeader(false));
    EXPECT_FALSE(plain.header().addresses) << "addresses are read only for an e-mail game";
    EXPECT_EQ(plain.header().emailFlag, 2) << "the flag is read either way";
}

TEST(ModeFromNames, ComparesTheFirstTwoCharactersWithPC) {
    EXPECT_EQ(ModeFromNames("PC3", "PC7"), GameMode::PcVsPc);
    EXPECT_EQ(ModeFromNames("PC3", "Ann"), GameMode::PcVsUser);
    EXPECT_EQ(ModeFromNames("Ann", "PC1"), GameMode::UserVsPc);
    // The comparison is case-sensitive: "pc3" does not count as PC, so the game is between two
    // users.
    EXPECT_EQ(ModeFromNames("pc3", "Ann"), GameMode::UserVsUser);
}

}  // namespace
}  // namespace stonemark
