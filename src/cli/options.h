// Reading a command's options: the words of the command line (CLI11) and the values they carry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/players/computer_player.h"
#include "game/rules/random.h"

namespace stonemark::cli {

// Each option given, by name ("--rule"), with its value.  The second value of an option that
// takes two is kept under its name followed by " 2".
using Options = std::map<std::string, std::string>;

// The options from args[first] on; the last of an option given twice wins.  The options of
// `known` take one value each, those of `pairs` two.  The first problem on the line is thrown:
// a word that is no option (HelpWanted for --help), or an option the line ends without values.
Options ParseOptions(const std::vector<std::string>& args, std::size_t first,
                     std::initializer_list<const char*> known,
                     std::initializer_list<const char*> pairs = {});

// A whole number from `min` to `max`; `fallback` when the option is not given.
long long NumberOption(const Options& options, const std::string& name, long long fallback,
                       long long min, long long max);

// A number with an optional fraction, such as -5, 0.05 or 1e-3, from `min` to `max`.
double DecimalOption(const std::string& name, const std::string& text, double min, double max);

// --rule: `renju` the international rule; `exact` exactly five wins, either colour.
std::int16_t RuleOption(const Options& options);

// The --rule word of a rule.
const char* RuleName(std::int16_t rule);

// A level from 1 to 10, or "master" (MasterLevel).
int LevelOption(const Options& options, const std::string& name, int fallback);

// The steady clock in milliseconds.
std::int64_t NowMs();

// The master's budget a move: --nodes (the same moves on every run) or --time in
// milliseconds, all of it spent; a second when neither is given.
MoveBudget BudgetOption(const Options& options);

// --seed, 0 when not given.
std::uint64_t SeedOption(const Options& options);

// The random numbers of --seed, or of the clock when it is not given.
std::unique_ptr<Random> RandomOption(const Options& options);

// The folder an option names, made when missing; none when the option is not given.
std::optional<std::filesystem::path> FolderOption(const Options& options, const std::string& name);

}  // namespace stonemark::cli
