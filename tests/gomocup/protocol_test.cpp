// The protocol's words as both sides read and write them.
#include "gomocup/protocol.h"

#include <gtest/gtest.h>

#include "gomocup/lines.h"

namespace stonemark::gomocup {
namespace {

std::vector<Line> Split(const std::vector<std::string>& pieces, bool finish = true) {
    LineSplitter splitter;
    std::vector<Line> lines;
    for (const std::string& piece : pieces)
        splitter.Feed(piece, lines);
    if (finish)
        if (auto last = splitter.Finish()) lines.push_back(*last);
    return lines;
}

std::vector<std::string> Texts(const std::vector<Line>& lines) {
    std::vector<std::string> texts;
    for (const Line& l : lines)
        texts.push_back(l.text);
    return texts;
}

TEST(LineSplitter, EndsLinesAtLfCrAndCrLfWhereverTheInputIsCut) {
    using Texts_ = std::vector<std::string>;
    EXPECT_EQ(Texts(Split({"A\r\nB\nC\rD"})), (Texts_{"A", "B", "C", "D"}));
    EXPECT_EQ(Texts(Split({"A\r", "\nB\r", "\r\n"})), (Texts_{"A", "B", ""}));
    EXPECT_EQ(Texts(Split({"TU", "RN 1", ",2\r\n"})), (Texts_{"TURN 1,2"}));
    EXPECT_EQ(Texts(Split({"A\nB"}, false)), (Texts_{"A"})) << "B waits for its line end";
    EXPECT_EQ(Texts(Split({std::string("a\0b\n", 4)})), (Texts_{std::string("a\0b", 3)}));
}

TEST(LineSplitter, CutsALongLineAndMarksIt) {
    const std::vector<Line> lines = Split({std::string(MaxLineLength * 3, 'x') + "\nOK\n"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].tooLong);
    EXPECT_EQ(lines[0].text.size(), MaxLineLength);
    EXPECT_FALSE(lines[1].tooLong);
    EXPECT_EQ(lines[1].text, "OK");
}

TEST(LineSplitter, GivesALongLineBeforeItsEndAndDropsTheRestOfIt) {
    LineSplitter splitter;
    std::vector<Line> lines;
    splitter.Feed(std::string(MaxLineLength + 1, 'x'), lines);
    ASSERT_EQ(lines.size(), 1u) << "a peer that never ends its line is still heard";
    EXPECT_TRUE(lines[0].tooLong);
    EXPECT_EQ(lines[0].text.size(), MaxLineLength);
    splitter.Feed(std::string(MaxLineLength * 2, 'y') + "\r\n7,7\n", lines);
    ASSERT_EQ(lines.size(), 2u) << "the rest of the long line is dropped, not a line of its own";
    EXPECT_EQ(lines[1].text, "7,7");
    EXPECT_FALSE(splitter.Finish());
}

TEST(Points, AreColumnCommaRowFromTheTopLeft) {
    EXPECT_EQ(PointText({4, 3}), "3,4");
    const struct {
        std::string_view text;
        std::optional<Point> point;
    } cases[] = {
        {"3,4", Point{4, 3}},   {" 3 , 4 ", Point{4, 3}}, {"0,14", Point{14, 0}},
        {"-1,2", Point{2, -1}},  // off the board: the reader's board says so
        {"3;4", std::nullopt},  {"3,4,1", std::nullopt},  {"3,", std::nullopt},
        {"", std::nullopt},     {"a,b", std::nullopt},    {"12345,1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadPoint(c.text), c.point) << c.text;
}

TEST(Commands, AreReadByTheirFirstWordInAnyCase) {
    const struct {
        std::string_view line;
        CommandName name;
        std::string_view args;
    } cases[] = {
        {"START 15", CommandName::Start, "15"},
        {"  start\t20  ", CommandName::Start, "20"},
        {"RECTSTART 20,20", CommandName::RectStart, "20,20"},
        {"RESTART", CommandName::Restart, ""},
        {"begin", CommandName::Begin, ""},
        {"TURN 7,8", CommandName::Turn, "7,8"},
        {"BOARD", CommandName::Board, ""},
        {"SWAP2BOARD", CommandName::Swap2Board, ""},
        {"TAKEBACK 8,8", CommandName::TakeBack, "8,8"},
        {"INFO timeout_turn 1000", CommandName::Info, "timeout_turn 1000"},
        {"ABOUT", CommandName::About, ""},
        {"END", CommandName::End, ""},
        {"DONE", CommandName::Done, ""},
        {"TURNS 7,8", CommandName::Unknown, "7,8"},
        {"PLAY 7,8", CommandName::Unknown, "7,8"},
    };
    for (const auto& c : cases) {
        const Command command = ReadCommand(c.line);
        EXPECT_EQ(command.name, c.name) << c.line;
        EXPECT_EQ(command.args, c.args) << c.line;
    }
    EXPECT_EQ(ReadCommand("turns 1,2").word, "TURNS");
}

TEST(Commands, AreWrittenAsTheOtherSideReadsThem) {
    EXPECT_EQ(StartCommand(15), "START 15");
    EXPECT_EQ(TurnCommand({8, 7}), "TURN 7,8");
    EXPECT_EQ(TakeBackCommand({8, 7}), "TAKEBACK 7,8");
    EXPECT_EQ(InfoCommand("max_memory", std::int64_t{268435456}), "INFO max_memory 268435456");
    EXPECT_EQ(InfoCommand("rule", "4"), "INFO rule 4");
    for (const std::string& line :
         {StartCommand(15), TurnCommand({8, 7}), TakeBackCommand({8, 7}), InfoCommand("rule", "4")})
        EXPECT_NE(ReadCommand(line).name, CommandName::Unknown) << line;
    EXPECT_EQ(ReadPoint(ReadCommand(TurnCommand({8, 7})).args), (Point{8, 7}));
}

TEST(Blocks, BoardAndSwap2StonesGoThereAndBack) {
    const std::vector<BoardStone> stones{
        {{7, 7}, Field::Own}, {{7, 8}, Field::Opponent}, {{0, 14}, Field::Blocked}};
    const std::vector<std::string> board = BoardBlock(stones);
    EXPECT_EQ(board, (std::vector<std::string>{"BOARD", "7,7,1", "8,7,2", "14,0,3", "DONE"}));
    EXPECT_EQ(ReadCommand(board.front()).name, CommandName::Board);
    EXPECT_EQ(ReadCommand(board.back()).name, CommandName::Done);
    for (std::size_t i = 0; i < stones.size(); ++i) {
        EXPECT_EQ(ReadBoardStone(board[i + 1]), stones[i]);
        EXPECT_TRUE(IsStoneLine(board[i + 1]));
    }
    const std::vector<std::string> swap2 = Swap2Block({{7, 7}, {7, 8}});
    EXPECT_EQ(swap2, (std::vector<std::string>{"SWAP2BOARD", "7,7", "8,7", "DONE"}));
    EXPECT_EQ(ReadSwap2Stone(swap2[2]), (Point{7, 8}));
    EXPECT_EQ(ReadSwap2Stone("8,7,1"), (Point{7, 8})) << "a third field is allowed";

    for (const std::string_view bad : {"7,7", "7,7,0", "7,7,4", "7,7,1,1", "x,7,1", "7,7,"})
        EXPECT_FALSE(ReadBoardStone(bad)) << bad;
    EXPECT_FALSE(ReadSwap2Stone("7"));
    EXPECT_EQ(PointsAnswer({{7, 7}, {7, 8}, {9, 9}}), "7,7 8,7 9,9");
    EXPECT_EQ(PointsAnswer({{8, 8}}), "8,8");
    EXPECT_EQ(SwapAnswer, "SWAP");
    EXPECT_FALSE(IsStoneLine("DONE"));
    EXPECT_FALSE(IsStoneLine(""));
}

TEST(Answers, AreToldApartAndSideTalkIsNeverAnAnswer) {
    const struct {
        std::string_view line;
        AnswerKind kind;
    } cases[] = {
        {"OK", AnswerKind::Ok},
        {" OK ", AnswerKind::Ok},
        {"OK then", AnswerKind::Ok},  // an odd OK, which the asking side may refuse
        {"7,7", AnswerKind::Move},
        {" 7 , 7", AnswerKind::Move},
        {"ERROR Max memory too small", AnswerKind::Error},
        {"UNKNOWN command", AnswerKind::Unknown},
        {"MESSAGE thinking", AnswerKind::Message},
        {"DEBUG depth 5", AnswerKind::Debug},
        {"SUGGEST 7,7", AnswerKind::Suggest},
        {"", AnswerKind::Blank},
        {"  ", AnswerKind::Blank},
        {"name=\"X\", version=\"1\"", AnswerKind::About},
        {"SWAP", AnswerKind::Other},
        {"7,7 8,8", AnswerKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAnswerKind(c.line), c.kind) << c.line;
    for (const AnswerKind talk :
         {AnswerKind::Message, AnswerKind::Debug, AnswerKind::Suggest, AnswerKind::Blank})
        EXPECT_TRUE(IsSideTalk(talk));
    for (const AnswerKind answer : {AnswerKind::Ok, AnswerKind::Move, AnswerKind::About,
                                    AnswerKind::Error, AnswerKind::Unknown, AnswerKind::Other})
        EXPECT_FALSE(IsSideTalk(answer));
}

TEST(Answers, AboutGivesAPrintableName) {
    EXPECT_EQ(AboutName("name=\"Deep \x1b One\", version=\"2\""), "Deep ? One");
    EXPECT_EQ(AboutName("version=\"2\""), "");
    EXPECT_EQ(AboutName("name=\"unended"), "");
    EXPECT_EQ(AboutName("name=\"" + std::string(60, 'n') + "\"").size(), 40u);
    EXPECT_EQ(Printable("a\nb", 10), "a?b");
    EXPECT_EQ(Printable("abcdef", 3), "abc...");
}

}  // namespace
}  // namespace stonemark::gomocup
