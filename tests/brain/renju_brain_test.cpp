// The brain under INFO rule 4 judges Black's forbidden points as the international rules do:
// it never plays one of the rules' table.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "brain/protocol.h"
#include "game/levels/engine.h"
#include "game/levels/state.h"
#include "game/rules/renju.h"
#include "support/renju_cases.h"

namespace stonemark::brain {
namespace {

using stonemark::testing::Balanced;
using stonemark::testing::RenjuCase;
using stonemark::testing::RenjuCases;
using stonemark::testing::RenjuPosition;

// The brain's answer to the position sent with BOARD, Black (the brain) to move.
std::optional<Point> AnswerTo(Brain& brain, const RenjuPosition& p, const char* rule) {
    EXPECT_EQ(brain.Handle({"START 15"}), "OK");
    EXPECT_EQ(brain.Handle({rule}), std::nullopt);
    EXPECT_EQ(brain.Handle({"BOARD"}), std::nullopt);
    const auto stone = [&](Point at, int field) {
        return std::to_string(at.Y) + "," + std::to_string(at.X) + "," + std::to_string(field);
    };
    for (std::size_t i = 0; i < p.black.size(); ++i) {
        EXPECT_EQ(brain.Handle({stone(p.black[i], 1)}), std::nullopt);
        EXPECT_EQ(brain.Handle({stone(p.white[i], 2)}), std::nullopt);
    }
    const auto answer = brain.Handle({"DONE"});
    static const std::regex move("([0-9]{1,2}),([0-9]{1,2})");
    EXPECT_TRUE(answer && std::regex_match(*answer, move)) << answer.value_or("no answer");
    if (!answer || !std::regex_match(*answer, move)) return std::nullopt;
    const auto comma = answer->find(',');
    return Point{static_cast<std::int16_t>(std::stoi(answer->substr(comma + 1))),
                 static_cast<std::int16_t>(std::stoi(answer->substr(0, comma)))};
}

TEST(BrainRenju, NeverPlaysAForbiddenPointOfTheRulesTable) {
    int takenUnderTheFreeRule = 0;
    for (const RenjuCase& c : RenjuCases()) {
        if (!IsForbiddenMove(c.verdict)) continue;
        const RenjuPosition p = Balanced(c);
        // The extra stones leave the verdict as it was.
        GameState s;
        InitEngine(s, 1);
        for (const Point at : p.black)
            s.Board[at.X][at.Y] = Black;
        for (const Point at : p.white)
            s.Board[at.X][at.Y] = White;
        ASSERT_EQ(JudgeRenjuAt(s, p.point.X, p.point.Y), c.verdict) << c.name;

        for (const BrainOptions& options :
             {BrainOptions{.level = 10, .seed = 1}, BrainOptions{.level = 5, .seed = 2},
              BrainOptions{.level = MasterLevel, .seed = 1, .nodes = 3000}}) {
            Brain brain(options);
            const auto answer = AnswerTo(brain, p, "INFO rule 4");
            ASSERT_TRUE(answer) << c.name;
            EXPECT_EQ(s.Board[answer->X][answer->Y], Empty) << c.name;
            EXPECT_NE(*answer, p.point) << c.name << " at level " << options.level;

            Brain free(options);
            takenUnderTheFreeRule += AnswerTo(free, p, "INFO rule 0") == p.point ? 1 : 0;
        }
    }
    EXPECT_GT(takenUnderTheFreeRule, 0) << "the points are worth taking where they are allowed";
}

}  // namespace
}  // namespace stonemark::brain
