#include "files/opening_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "files/move_string.h"
#include "files/psq.h"
#include "files/text_board.h"
#include "support/boards.h"
#include "support/text_lines.h"

namespace stonemark {
namespace {

using testing::CrLf;

// Each rule's answers written out, read back to the same opening, and written again alike.
TEST(OpeningText, WritesAndReadsTheAnswersOfEveryRule) {
    struct Case {
        OpeningRule rule;
        int offers;
        const char* text;
        OpeningAct next;  // the step the opening is at after them
    };
    const std::vector<Case> cases = {
        {OpeningRule::Rif, 2, "", OpeningAct::Place},
        {OpeningRule::Rif, 2, "h8 h9", OpeningAct::Place},
        {OpeningRule::Rif, 2, "h8 h9 j10 keep g7", OpeningAct::Offer},
        {OpeningRule::Rif, 2, "h8 h9 j10 swap g7 g9 j8", OpeningAct::Choose},
        {OpeningRule::Rif, 2, "h8 h9 j10 swap g7 g9 j8 j8", OpeningAct::Done},
        {OpeningRule::Soosorv, 10, "h8 h9 j10 keep g7 offers-3 swap g9 j8 k11", OpeningAct::Choose},
        {OpeningRule::Soosorv, 8, "h8 h9 j10 keep g7 offers-1", OpeningAct::Swap},
        {OpeningRule::Taraguchi, 10, "h8 keep h9 swap j10 keep k11 keep place-one d4",
         OpeningAct::Swap},
        {OpeningRule::Taraguchi, 2, "h8 keep h9 swap j10 keep k11 keep offer a1 o15 a1",
         OpeningAct::Done},
        {OpeningRule::Swap, 10, "a1 b2 c3 swap", OpeningAct::Done},
        {OpeningRule::Swap2, 10, "h8 h9 j10 stay-white", OpeningAct::Done},
        {OpeningRule::Swap2, 10, "h8 h9 j10 take-black", OpeningAct::Done},
        {OpeningRule::Swap2, 10, "h8 h9 j10 place-two k11 l12 keep", OpeningAct::Done},
    };
    for (const Case& c : cases) {
        const OpeningAnswersResult read = ReadOpeningAnswers(c.text, c.rule, c.offers, 15);
        EXPECT_EQ(read.problem, "") << c.text;
        EXPECT_EQ(read.opening.Step().act, c.next) << c.text;
        EXPECT_EQ(FormatOpeningAnswers(read.opening), c.text);
        // The same answers given one by one.
        Opening given(c.rule, c.offers, 15);
        for (const OpeningAnswer& answer : read.opening.Answers())
            ASSERT_EQ(given.Give(answer), OpeningRefusal::None) << c.text;
        EXPECT_EQ(given.Stones(), read.opening.Stones()) << c.text;
        EXPECT_EQ(given.BlackSeat(), read.opening.BlackSeat()) << c.text;
    }
    // A swap is kept: after "swap" the second player holds Black.
    EXPECT_EQ(ReadOpeningAnswers("h8 h9 j10 swap", OpeningRule::Rif, 2, 15).opening.BlackSeat(),
              Seat::Second);
}

TEST(OpeningText, RefusesWhatTheStepDoesNotTake) {
    struct Case {
        OpeningRule rule;
        const char* text;
        const char* word;
    };
    const std::vector<Case> cases = {
        {OpeningRule::Rif, "a1", "'a1'"},                            // stone 1 goes on the centre
        {OpeningRule::Rif, "h8 h8", "'h8'"},                         // taken
        {OpeningRule::Rif, "h8 h9 j10 maybe", "'maybe'"},            // not a swap word
        {OpeningRule::Rif, "h8 h9 j10 keep g7 g9 g7", "'g7'"},       // an offer on a stone
        {OpeningRule::Rif, "h8 h9 swap", "'swap'"},                  // stone 3 is asked for
        {OpeningRule::Rif, "h8 h9 j10 keep g7 g9 j8 k11", "'k11'"},  // not an offer
        {OpeningRule::Swap, "a1 b2 c3 keep h8", "'h8'"},             // the opening is over
        {OpeningRule::Soosorv, "h8 h9 j10 keep g7 offers-11", "'offers-11'"},
        {OpeningRule::Soosorv, "h8 h9 j10 keep g7 offers-x", "'offers-x'"},
        {OpeningRule::Swap2, "h8 h9 j10 white", "'white'"},
        {OpeningRule::Taraguchi, "h8 keep h9 keep j10 keep k11 keep three", "'three'"},
        {OpeningRule::Swap, "z99", "'z99'"},
    };
    for (const Case& c : cases) {
        const OpeningAnswersResult read = ReadOpeningAnswers(c.text, c.rule, 10, 15);
        EXPECT_NE(read.problem.find(c.word), std::string::npos) << c.text << ": " << read.problem;
    }
    // Symmetric offers: with stones h8, h9 (a line), i8 and g8 are mirror images.
    const OpeningAnswersResult mirrored =
        ReadOpeningAnswers("h8 h9 h10 keep h11 i8 g8", OpeningRule::Rif, 2, 15);
    EXPECT_NE(mirrored.problem.find("'g8'"), std::string::npos) << mirrored.problem;
}

TEST(OpeningText, NamesTheRuleInPlainLetters) {
    EXPECT_EQ(OpeningRuleText(OpeningRule::Soosorv, 8), "Soosorv-8");
    EXPECT_EQ(OpeningRuleText(OpeningRule::Taraguchi, 10), "Taraguchi-10");
    EXPECT_EQ(OpeningRuleText(OpeningRule::Rif, 2), "RIF");
    EXPECT_EQ(OpeningRuleText(OpeningRule::Swap2, 10), "Swap2");
    for (const OpeningRule rule : {OpeningRule::Rif, OpeningRule::Soosorv, OpeningRule::Taraguchi,
                                   OpeningRule::Swap, OpeningRule::Swap2}) {
        const auto read = ReadOpeningRuleName(OpeningRuleText(rule, 7));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->rule, rule);
    }
}

// A game in the middle of Soosorv's opening: three stones and a swap, White's fourth stone and
// the number of offers, in an e-mail game's file.
GameState ThreeStones(std::int16_t rule) {
    GameState s = testing::NewState(5, rule);
    s.Settings.Mode = GameMode::EmailGame;
    s.Player1 = {Black, "Ann"};
    s.Player2 = {White, "Bob"};
    s.RemoteEmail = "bob@example.org";
    s.YourEmail = "ann@example.org";
    Stone side = Black;
    for (const auto& [x, y] :
         {std::pair{7, 7}, std::pair{6, 7}, std::pair{5, 8}, std::pair{8, 6}}) {
        s.Board[x][y] = side;
        PushMove(s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), side);
        side = Opposite(side);
    }
    return s;
}

const char* const kSoosorvAnswers = "h8 h9 i10 swap g7 offers-3";

TEST(OpeningText, AGameFileCarriesTheOpeningAndOlderCopiesPassOverIt) {
    const GameState s = ThreeStones(1);
    const Opening opening =
        ReadOpeningAnswers(kSoosorvAnswers, OpeningRule::Soosorv, 10, 15).opening;
    ASSERT_EQ(opening.Step().act, OpeningAct::Swap);
    const EmailLines email{s.RemoteEmail, s.YourEmail, 1};
    const std::string now = FormatTextBoard(s, true, email, "today", &opening);
    const std::string before = FormatTextBoard(s, true, email, "today");
    // The two lines come after the rule line, and are all that changed.
    const std::string lines = CrLf(
        {"Rule: Advanced", "Opening: Soosorv-10", "Opening moves: h8 h9 i10 swap g7 offers-3"});
    ASSERT_NE(now.find(lines), std::string::npos) << now;
    std::string without = now;
    without.erase(now.find("Opening: "), lines.size() - CrLf({"Rule: Advanced"}).size());
    EXPECT_EQ(without, before);

    TextBoardReader reader;
    reader.OpenText(now);
    ASSERT_TRUE(reader.ReadHeader(true)) << reader.problem();
    const TextBoardHeader& h = reader.header();
    ASSERT_TRUE(h.openingRule);
    EXPECT_EQ(h.openingRule->rule, OpeningRule::Soosorv);
    EXPECT_EQ(h.openingRule->offers, 10);
    ASSERT_TRUE(h.opening);
    EXPECT_EQ(h.opening->Answers(), opening.Answers());
    EXPECT_EQ(h.opening->Step().act, OpeningAct::Swap);
    EXPECT_EQ(h.opening->BlackSeat(), Seat::Second);
    ASSERT_TRUE(reader.ReadMoves(15));
    EXPECT_EQ(reader.moves().size(), 4u);
    EXPECT_TRUE(OpeningFitsMoves(*h.opening, reader.moves()));

    // What a copy from before opening rules reads: the header it reads matches line for line
    // what it reads from the file without the two lines (the reader is the same function; the
    // two lines hold none of the words its header lines are found by).
    TextBoardReader old;
    old.OpenText(before);
    ASSERT_TRUE(old.ReadHeader(true));
    const TextBoardHeader& o = old.header();
    EXPECT_FALSE(o.openingRule);
    EXPECT_EQ(h.rule, o.rule);
    EXPECT_EQ(h.mode, o.mode);
    EXPECT_EQ(h.emailFlag, o.emailFlag);
    EXPECT_EQ(h.finished, o.finished);
    EXPECT_EQ(h.addresses, o.addresses);
    EXPECT_EQ(h.playersLine, o.playersLine);
    for (const std::string_view word :
         {"won", "tie", "Free", "Advanced", "Renju", "Rule:", "Mode: ", "Flag: ", " vs ", "@",
          "- Text Board -", "Ohs", "Eks"}) {
        for (const char* const line : {"Opening: Soosorv-10", "Opening: Taraguchi-10",
                                       "Opening: RIF", "Opening: Swap", "Opening: Swap2",
                                       "Opening moves: keep swap stay-white take-black place-two "
                                       "place-one offer offers-10 a1 o15"})
            EXPECT_EQ(std::string_view(line).find(word), std::string_view::npos)
                << line << " holds " << word;
    }

    // No opening rule, no lines: the file is as it was.
    const Opening none;
    EXPECT_EQ(FormatTextBoard(s, true, email, "today", &none), before);
}

TEST(OpeningText, TheMovesOfAFileAgreeWithItsOpening) {
    const Opening running = ReadOpeningAnswers("h8 h9 i10 keep", OpeningRule::Rif, 2, 15).opening;
    const Opening done =
        ReadOpeningAnswers("h8 h9 i10 keep g7 g9 j8 j8", OpeningRule::Rif, 2, 15).opening;
    const std::vector<MoveEntry> three = {{7, 7, Black}, {6, 7, White}, {5, 8, Black}};
    std::vector<MoveEntry> six = three;
    for (const MoveEntry m :
         {MoveEntry{8, 6, White}, MoveEntry{7, 9, Black}, MoveEntry{0, 0, White}})
        six.push_back(m);
    struct Case {
        const Opening* opening;
        std::vector<MoveEntry> moves;
        bool fits;
    };
    const std::vector<Case> cases = {
        {&running, three, true},
        {&running, six, false},  // moves past a running opening
        {&running, {three[0], three[1]}, false},
        {&done, six, true},
        {&done, three, false},
        {&running, {three[0], three[1], {5, 8, White}}, false},  // the wrong colour
        {&running, {three[0], three[1], {5, 9, Black}}, false},  // another point
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(OpeningFitsMoves(*cases[i].opening, cases[i].moves), cases[i].fits) << i;
}

TEST(OpeningText, AGameFileWithABadOpeningFailsToLoad) {
    for (const char* const lines :
         {"Opening moves: h8\r\n", "Opening: RIF\r\nOpening moves: a1\r\n",
          "Opening: Yamaguchi\r\nOpening: RIF\r\nOpening moves: a1\r\n"}) {
        TextBoardReader reader;
        reader.OpenText(std::string("Rule: Advanced\r\n") + lines + "Eks Ohs\r\nA - B\r\n");
        EXPECT_FALSE(reader.ReadHeader(false)) << lines;
        EXPECT_FALSE(reader.problem().empty());
    }
}

// An opening rule this copy does not know (a later copy's) is passed over with its moves, as
// an older copy passes over both lines: the game reads as one without an opening.
TEST(OpeningText, AnOpeningRuleNotKnownIsPassedOver) {
    for (const char* const lines :
         {"Opening: Renju-3\r\n", "Opening: Yamaguchi\r\nOpening moves: h8 h9 j10 tentative\r\n",
          "Opening: RIF\r\nOpening: Sakata-5\r\nOpening moves: h8 h9 zz\r\n", "Opening: \r\n"}) {
        SCOPED_TRACE(lines);
        TextBoardReader reader;
        reader.OpenText(std::string("Mode: 4\r\nRule: Advanced\r\n") + lines +
                        "Eks Ohs\r\nAnn - Bob\r\n      1 H8     2 H9 \r\n");
        ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
        EXPECT_FALSE(reader.header().openingRule);
        EXPECT_FALSE(reader.header().opening);
        EXPECT_EQ(reader.header().rule, 1);
        EXPECT_EQ(reader.header().mode, GameMode::UserVsUser);
        ASSERT_TRUE(reader.ReadMoves(15));
        EXPECT_EQ(reader.moves().size(), 2u);
    }
}

// Files of each kind written before opening rules read as they did.
TEST(OpeningText, FilesFromBeforeReadAsBefore) {
    const std::string game = CrLf({
        "Ann(Black) vs Bob(White)",
        "bob@example.org vs ann@example.org",
        "EmailGameFlag: 1",
        "Flag Constant: 1-normal 2-Draw Request 3-Resign 4-Draw 5-Win",
        "Mode: 5",
        "Rule: Advanced",
        "Game saved at: 12/11/2026 8:41:07 PM",
        "",
        "Game is not over yet.",
        "",
        "    ----- Text Board -----",
        "      Eks      Ohs",
        "     Ann - Bob",
        "      1 H8     2 H9 ",
        "      3 I10",
    });
    TextBoardReader reader;
    reader.OpenText(game);
    ASSERT_TRUE(reader.ReadHeader(true)) << reader.problem();
    EXPECT_EQ(reader.header().rule, 1);
    EXPECT_EQ(reader.header().mode, GameMode::EmailGame);
    EXPECT_EQ(reader.header().emailFlag, 1);
    EXPECT_FALSE(reader.header().openingRule);
    EXPECT_FALSE(reader.header().opening);
    ASSERT_TRUE(reader.ReadMoves(15));
    ASSERT_EQ(reader.moves().size(), 3u);
    EXPECT_EQ(reader.moves()[2].X, 5);
    EXPECT_EQ(reader.moves()[2].Y, 8);

    const PsqRead psq = ReadPsqText(
        CrLf({"Piskvorky 15x15, 11:11, 0", "8,8,0", "8,7,10", "9,6,31", "first", "second", "-1"}));
    ASSERT_TRUE(psq.ok) << psq.problem;
    ASSERT_EQ(psq.game.moves.size(), 3u);
    EXPECT_EQ(psq.game.moves[2].at, (Point{5, 8}));

    const MoveStringResult moves = ParseMoveString("h8h9i10", 15);
    EXPECT_EQ(moves.problem, "");
    EXPECT_EQ(moves.points, (std::vector<Point>{{7, 7}, {6, 7}, {5, 8}}));
}

}  // namespace
}  // namespace stonemark
