// The opening rule of a game and the answers given to its steps, as text: the game file's
// "Opening:" and "Opening moves:" lines (text_board.h), so that a saved game says how it was
// opened and an e-mail game in the middle of its opening carries it on.
//
// The answers are words separated by spaces, one for each answer in order; what each word
// means is what the step it answers asks:
//
//     a point, as in move strings ("h8")   a stone placed, a fifth stone offered, the offer chosen
//     "swap" or "keep"                     whether the colours were swapped
//     "stay-white", "take-black", "place-two"   Swap2's choice
//     "place-one" or "offer"               Taraguchi's fifth stone: one stone, or offers
//     "offers-N"                           how many fifth stones Black is to offer
//
//     Opening: RIF
//     Opening moves: h8 i9 j10 keep g7 i7 g9 g9
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/levels/state.h"
#include "game/rules/opening.h"

namespace stonemark {

// The rule's name in plain ASCII: "RIF", "Soosorv-10", "Taraguchi-10", "Swap", "Swap2".
std::string OpeningRuleText(OpeningRule rule, int offers);

// The words of every answer given so far.
std::string FormatOpeningAnswers(const Opening& opening);

struct OpeningAnswersResult {
    Opening opening;      // the opening with every answer read given to it
    std::string problem;  // empty when the text was read whole
};
// Gives the answers written in `text` to a new opening of `rule` and `offers` on `boardSize`
// lines.  Fails, naming the word, on a word the step cannot take.
OpeningAnswersResult ReadOpeningAnswers(std::string_view text, OpeningRule rule, int offers,
                                        int boardSize);

// Whether a game file's moves agree with its opening: the opening's stones are its first moves,
// and while the opening runs they are all of them.
bool OpeningFitsMoves(const Opening& opening, const std::vector<MoveEntry>& moves);

}  // namespace stonemark
