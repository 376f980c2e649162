// The computer's answers to the steps of an opening rule (game/rules/opening.h): where it
// places the opening stones, whether it swaps, how many fifth stones it asks for, which it
// offers and which offer it takes.
//
// The master judges positions by its own search.  The pattern levels have no judgement of a
// whole position, so they follow a rule of thumb, said where it is made (opening_player.cpp).
#pragma once

#include <cstdint>

#include "game/players/computer_player.h"
#include "game/rules/opening.h"

namespace stonemark {

class Random;

// The answer `player` gives to the opening's step, on a board of the opening's size under
// `rule`.  Always an answer the step takes (Opening::Give returns None for it).  `seed` varies
// the master's choice between equal moves; `rng` the levels'.
OpeningAnswer ComputerOpeningAnswer(ComputerPlayer& player, const Opening& opening,
                                    std::int16_t rule, Random& rng, std::uint64_t seed = 0);

}  // namespace stonemark
