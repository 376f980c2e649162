#include "options.h"

#include <charconv>
#include <fstream>
#include <regex>

namespace stonemark::brain {

namespace {

template <typename T>
bool WholeNumber(const std::string& text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

std::optional<int> LevelOf(std::string_view text) {
    int level = 0;
    if (text == "master") return MasterLevel;
    const std::string value(text);
    if (!WholeNumber(value, level) || level < 1 || level > 10) return std::nullopt;
    return level;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

NamedLevel LevelFromProgramName(std::string_view fileName) {
    static const std::regex form(
        "(?:pbrain-)?stonemark(?:-brain)?[-_]?([0-9]+|master)?(?:\\.exe)?");
    const std::string name = Lower(fileName);
    std::smatch m;
    NamedLevel named;
    if (!std::regex_match(name, m, form) || !m[1].matched) return named;
    named.level = LevelOf(m[1].str());
    if (!named.level) {
        named.problem = "the level in the program's name '" + std::string(fileName) +
                        "' must be master or a whole number from 1 to 10";
    }
    return named;
}

NamedLevel ReadBrainSettings(const std::filesystem::path& file) {
    NamedLevel named;
    std::error_code why;
    if (!std::filesystem::is_regular_file(file, why)) return named;
    std::ifstream in(file);
    std::string line;
    int number = 0;
    const std::string where = file.filename().string() + " line ";
    while (std::getline(in, line) && named.problem.empty()) {
        ++number;
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == '#') continue;
        const auto equals = text.find('=');
        const std::string key =
            equals == std::string_view::npos ? "" : Lower(Trim(text.substr(0, equals)));
        const std::string_view value =
            equals == std::string_view::npos ? "" : Trim(text.substr(equals + 1));
        if (key != "level") {
            named.problem = where + std::to_string(number) + ": expected level = 1 to 10 or master";
        } else if (!(named.level = LevelOf(Lower(value)))) {
            named.problem = where + std::to_string(number) +
                            ": the level must be master or a whole number from 1 to 10, not '" +
                            std::string(value.substr(0, 40)) + "'";
        }
    }
    if (!named.problem.empty()) named.level.reset();
    return named;
}

void ApplyLevelWithoutArguments(ParsedOptions& parsed, const std::filesystem::path& program,
                                const std::filesystem::path& folder) {
    if (parsed.levelGiven) return;
    NamedLevel named = LevelFromProgramName(program.filename().string());
    if (!named.level && named.problem.empty())
        named = ReadBrainSettings(folder / BrainSettingsFile);
    if (named.level) parsed.options.level = *named.level;
    parsed.options.setupProblem = named.problem;
}

ParsedOptions ParseBrainOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            parsed.help = true;
            return parsed;
        }
        if (name != "--level" && name != "--seed" && name != "--nodes") {
            parsed.problem = "unknown option '" + name + "'";
            return parsed;
        }
        if (i + 1 >= args.size()) {
            parsed.problem = "option '" + name + "' needs a value";
            return parsed;
        }
        const std::string& value = args[++i];
        if (name == "--level") {
            int level = 0;
            if (value == "master") {
                level = MasterLevel;
            } else if (!WholeNumber(value, level) || level < 1 || level > 10) {
                parsed.problem =
                    "--level must be master or a whole number from 1 to 10, not '" + value + "'";
                return parsed;
            }
            parsed.options.level = level;
            parsed.levelGiven = true;
        } else if (name == "--nodes") {
            std::uint64_t nodes = 0;
            if (!WholeNumber(value, nodes) || nodes == 0) {
                parsed.problem = "--nodes must be a whole number above 0, not '" + value + "'";
                return parsed;
            }
            parsed.options.nodes = nodes;
        } else {
            std::uint64_t seed = 0;
            if (!WholeNumber(value, seed)) {
                parsed.problem = "--seed must be a whole number, not '" + value + "'";
                return parsed;
            }
            parsed.options.seed = seed;
        }
    }
    return parsed;
}

}  // namespace stonemark::brain
