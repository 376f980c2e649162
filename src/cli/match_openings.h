// How a match's games begin (an openings file, an opening rule) and what a match over openings
// ends with: the first's score, its Elo and the sequential test (--sprt).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/opening.h"
#include "match_stats.h"
#include "options.h"

namespace stonemark::cli {

// One opening of an openings file: its stones, Black first, and where it was read.
struct OpeningLine {
    std::vector<Point> points;
    int line = 0;
    std::string text;  // as a move string, lower case
};

// The openings of the file `path`, one move string a line; blank lines and lines starting with
// '#' are passed over.  An opening the rule would not let be played to its end (a point off the
// board or twice, a move forbidden to Black, a five) is refused with its line.
std::vector<OpeningLine> ReadOpenings(const std::string& path, int boardSize, std::int16_t rule);

// --opening-rule: a rule's name (ReadOpeningRuleName), one that is played under --rule; none
// when not given or "none".
std::optional<NamedOpeningRule> OpeningRuleOption(const Options& options, std::int16_t rule);

// The lines that end a match over openings: the results of the black side of the command line
// (`labels[0]`, against `labels[1]`), its score with the margin and the Elo difference.
std::string OpeningsSummary(const MatchTally& first, const std::array<std::string, 2>& names,
                            const std::array<std::string, 2>& labels);

// The sequential test asked for with --sprt.
struct Sprt {
    double elo0 = 0, elo1 = 0;
    SprtBounds bounds;
};

// --sprt ELO0 ELO1 with --sprt-alpha and --sprt-beta; none when not given.
std::optional<Sprt> SprtOption(const Options& options);

// The test's last line: its verdict, the log-likelihood ratio and the bounds.
std::string SprtLine(const Sprt& sprt, const MatchTally& first, SprtVerdict verdict);

}  // namespace stonemark::cli
