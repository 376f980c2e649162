#include "match_openings.h"

#include <cstdio>
#include <sstream>
#include <system_error>

#include "errors.h"
#include "files/atomic_file.h"
#include "files/move_string.h"
#include "files/opening_text.h"
#include "game/rules/sequence.h"

namespace stonemark::cli {

namespace {

std::string Fixed(double value, int decimals, bool sign = false) {
    char text[64];
    std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, value);
    return text;
}

}  // namespace

std::vector<OpeningLine> ReadOpenings(const std::string& path, int boardSize, std::int16_t rule) {
    std::error_code why;
    const auto text = ReadWholeFile(path, MaxReadBytes, why);
    if (!text) throw InputError("cannot read the openings " + Quote(path) + ": " + why.message());
    std::vector<OpeningLine> openings;
    std::istringstream lines(*text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::string where = "line " + std::to_string(number) + " of " + Quote(path) + ": ";
        const MoveStringResult read = ParseMoveString(line, boardSize);
        if (!read.problem.empty()) throw InputError(where + read.problem);
        const SequenceFaults faults = FindSequenceFaults(read.points, boardSize, rule);
        if (faults.forbidden) {
            throw InputError(where +
                             ForbiddenMoveProblem(read.points, *faults.forbidden, boardSize, rule));
        }
        if (faults.five) {
            throw InputError(where + "move " + std::to_string(*faults.five + 1) + ", '" +
                             FormatMoveString({read.points[*faults.five]}, boardSize) +
                             "', makes five: an opening must leave the game to play");
        }
        openings.push_back({read.points, number, FormatMoveString(read.points, boardSize)});
    }
    if (openings.empty()) throw InputError("the openings " + Quote(path) + " hold no opening");
    return openings;
}

std::string OpeningsSummary(const MatchTally& first, const std::array<std::string, 2>& names,
                            const std::array<std::string, 2>& labels) {
    const ScoreEstimate e = EstimateScore(first);
    std::string text = labels[0] + " (" + Printable(names[0]) + ") " + std::to_string(first.wins) +
                       ", " + labels[1] + " (" + Printable(names[1]) + ") " +
                       std::to_string(first.losses) + ", draws " + std::to_string(first.draws) +
                       "\n";
    text += "score of " + labels[0] + ": " + Fixed(100 * e.score, 1) + "% +/- " +
            Fixed(100 * e.margin, 1) + "% (95%), " +
            Fixed(static_cast<double>(first.wins) + static_cast<double>(first.draws) / 2, 1) +
            " of " + std::to_string(first.Games()) + " games\n";
    if (e.elo) {
        text += "Elo difference: " + Fixed(*e.elo, 1, true) + " +/- " + Fixed(e.eloMargin, 1) +
                " (95%)\n";
    } else {
        text += "no Elo from a score of 0% or 100%\n";
    }
    return text;
}

std::optional<Sprt> SprtOption(const Options& options) {
    std::optional<Sprt> sprt;
    if (options.count("--sprt")) {
        if (!options.count("--openings")) throw UsageError("--sprt needs --openings");
        sprt.emplace();
        sprt->elo0 = DecimalOption("--sprt", options.at("--sprt"), -2000, 2000);
        sprt->elo1 = DecimalOption("--sprt", options.at("--sprt 2"), -2000, 2000);
        if (sprt->elo0 >= sprt->elo1) throw UsageError("--sprt needs ELO0 below ELO1");
        double risk[2] = {0.05, 0.05};
        const char* riskNames[2] = {"--sprt-alpha", "--sprt-beta"};
        for (int k = 0; k < 2; ++k) {
            if (const auto it = options.find(riskNames[k]); it != options.end()) {
                risk[k] = DecimalOption(riskNames[k], it->second, 0.0001, 0.5);
            }
        }
        sprt->bounds = SprtLimits(risk[0], risk[1]);
    } else if (options.count("--sprt-alpha") || options.count("--sprt-beta")) {
        throw UsageError("--sprt-alpha and --sprt-beta need --sprt");
    }
    return sprt;
}

std::string SprtLine(const Sprt& sprt, const MatchTally& first, SprtVerdict verdict) {
    const double llr = SprtLlr(first, sprt.elo0, sprt.elo1);
    std::string text =
        "SPRT (elo0 " + Fixed(sprt.elo0, 1) + ", elo1 " + Fixed(sprt.elo1, 1) + "): ";
    const std::string games = std::to_string(first.Games()) + " games";
    if (verdict == SprtVerdict::H1) {
        text += "H1 accepted after " + games + ", the first is elo1 stronger";
    } else if (verdict == SprtVerdict::H0) {
        text += "H0 accepted after " + games + ", the first is elo0 stronger";
    } else {
        text += "no decision after " + games;
    }
    return text + "; LLR " + Fixed(llr, 2) + ", bounds " + Fixed(sprt.bounds.lower, 2) + " and " +
           Fixed(sprt.bounds.upper, 2) + "\n";
}

std::optional<NamedOpeningRule> OpeningRuleOption(const Options& options, std::int16_t rule) {
    const auto it = options.find("--opening-rule");
    if (it == options.end()) return std::nullopt;
    const auto named = ReadOpeningRuleName(it->second);
    if (!named) {
        throw UsageError(
            "--opening-rule must be RIF, Soosorv, Soosorv-N, Taraguchi, "
            "Taraguchi-N (N from 1 to " +
            std::to_string(MaxOpeningOffers) + "), Swap, Swap2 or none, not " + Quote(it->second));
    }
    if (named->rule == OpeningRule::None) return std::nullopt;
    if (!OpeningRuleFits(named->rule, rule)) {
        const bool renjuOpening = named->rule == OpeningRule::Rif ||
                                  named->rule == OpeningRule::Soosorv ||
                                  named->rule == OpeningRule::Taraguchi;
        throw UsageError("--opening-rule " + OpeningRuleText(named->rule, named->offers) +
                         (renjuOpening ? " is played under --rule renju or advanced"
                                       : " is played under --rule free or exact") +
                         ", not under --rule " + std::string(RuleName(rule)));
    }
    if (options.count("--openings")) {
        throw UsageError(
            "give one of --openings and --opening-rule: each decides how a game "
            "begins");
    }
    if (options.count("--black-engine") || options.count("--white-engine")) {
        throw UsageError(
            "--opening-rule is played by the levels and the master only: an engine "
            "cannot answer an opening rule's steps");
    }
    return named;
}

}  // namespace stonemark::cli
