#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <sstream>
#include <system_error>
#include <utility>

#include "errors.h"
#include "game/master/master.h"
#include "game/rules/renju.h"

namespace stonemark::cli {

namespace {

// CLI11 gives some words a meaning of their own ("--", "--name=value", "[a,b]"), which this
// command line never did.  Every word but the command's option names goes to CLI11 behind this
// mark, which makes it a plain word, and the mark comes off whatever comes back.
constexpr char kPlainWord = '\x1f';

std::string Unmarked(std::string word) {
    if (!word.empty() && word.front() == kPlainWord) word.erase(0, 1);
    return word;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args, std::size_t first,
                     std::initializer_list<const char*> known,
                     std::initializer_list<const char*> pairs) {
    CLI::App app;
    app.set_help_flag();  // --help is ours, to show our usage
    app.allow_extras();   // the words that are no option, in order
    std::vector<std::pair<std::string, CLI::Option*>> declared;
    for (const char* name : known)
        declared.emplace_back(name, app.add_option(name)->expected(1)->take_last());
    for (const char* name : pairs)
        declared.emplace_back(name, app.add_option(name)->type_size(2)->expected(1)->take_last());
    const auto isPair = [&](const std::string& name) {
        return std::find(pairs.begin(), pairs.end(), name) != pairs.end();
    };
    const auto isOption = [&](const std::string& word) {
        return std::any_of(declared.begin(), declared.end(),
                           [&](const auto& option) { return option.first == word; });
    };
    std::vector<std::string> words;  // CLI11 reads them from the back
    for (std::size_t i = args.size(); i > first; --i)
        words.push_back(isOption(args[i - 1]) ? args[i - 1] : kPlainWord + args[i - 1]);
    // Every value is taken as it stands, so only the last option can lack any: CLI11 names it.
    std::optional<std::string> lacking;
    try {
        app.parse(words);
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string what = e.what();
        for (const auto& option : declared) {
            if (what.rfind(option.first + ":", 0) == 0) lacking = option.first;
        }
        if (!lacking) throw;
    }
    if (const auto extras = app.remaining(); !extras.empty()) {
        const std::string word = Unmarked(extras.front());
        if (word == "--help") throw HelpWanted{};
        throw UsageError("unknown option " + Quote(word));
    }
    if (lacking) {
        throw UsageError("option " + Quote(*lacking) +
                         (isPair(*lacking) ? " needs two values" : " needs a value"));
    }
    Options options;
    for (const auto& [name, option] : declared) {
        if (option->count() == 0) continue;
        const auto values = option->as<std::vector<std::string>>();
        options[name] = Unmarked(values.at(0));
        if (isPair(name)) options[name + " 2"] = Unmarked(values.at(1));
    }
    return options;
}

long long NumberOption(const Options& options, const std::string& name, long long fallback,
                       long long min, long long max) {
    const auto it = options.find(name);
    if (it == options.end()) return fallback;
    long long value = 0;
    const std::string& text = it->second;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
        throw UsageError(name + " must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not " + Quote(text));
    }
    return value;
}

double DecimalOption(const std::string& name, const std::string& text, double min, double max) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !(value >= min) ||
        !(value <= max)) {
        std::ostringstream range;
        range << name << " must be a number from " << min << " to " << max << ", not "
              << Quote(text);
        throw UsageError(range.str());
    }
    return value;
}

std::int16_t RuleOption(const Options& options) {
    const auto it = options.find("--rule");
    if (it == options.end() || it->second == "free") return 0;
    if (it->second == "advanced") return 1;
    if (it->second == "renju") return RenjuRule;
    if (it->second == "exact") return 2;
    throw UsageError("--rule must be free, advanced, renju or exact, not " + Quote(it->second));
}

const char* RuleName(std::int16_t rule) {
    switch (rule) {
        case 1:
            return "advanced";
        case 2:
            return "exact";
        case RenjuRule:
            return "renju";
        default:
            return "free";
    }
}

int LevelOption(const Options& options, const std::string& name, int fallback) {
    const auto it = options.find(name);
    if (it != options.end() && it->second == "master") return MasterLevel;
    try {
        return static_cast<int>(NumberOption(options, name, fallback, 1, 10));
    } catch (const UsageError&) {
        throw UsageError(name + " must be master or a whole number from 1 to 10, not " +
                         Quote(it->second));
    }
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

MoveBudget BudgetOption(const Options& options) {
    if (options.count("--nodes") && options.count("--time")) {
        throw UsageError("give one of --nodes and --time");
    }
    MoveBudget budget;
    budget.nodes = static_cast<std::uint64_t>(
        NumberOption(options, "--nodes", 0, 1, std::numeric_limits<long long>::max()));
    budget.ms = NumberOption(options, "--time", budget.nodes ? 0 : 1000, 1, 3'600'000);
    budget.clockMs = NowMs;
    budget.spendAll = true;
    return budget;
}

std::uint64_t SeedOption(const Options& options) {
    return static_cast<std::uint64_t>(
        NumberOption(options, "--seed", 0, 0, std::numeric_limits<long long>::max()));
}

std::unique_ptr<Random> RandomOption(const Options& options) {
    if (options.count("--seed") == 0) return std::make_unique<SeededRandom>();
    const auto seed = NumberOption(options, "--seed", 0, 0, std::numeric_limits<long long>::max());
    return std::make_unique<SeededRandom>(static_cast<std::uint64_t>(seed));
}

std::optional<std::filesystem::path> FolderOption(const Options& options, const std::string& name) {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    const std::filesystem::path folder = it->second;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec && !std::filesystem::is_directory(folder)) {
        ec = std::make_error_code(std::errc::not_a_directory);
    }
    if (ec) throw InputError("cannot make the folder " + Quote(it->second) + ": " + ec.message());
    return folder;
}

}  // namespace stonemark::cli
