#include "options.h"

#include <charconv>

namespace stonemark::brain {

namespace {

template <typename T>
bool WholeNumber(const std::string& text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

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
