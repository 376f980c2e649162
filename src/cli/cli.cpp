/*
 * Sends a command line to analyse, match or convert, prints usage on request, and turns any
 * exception into one line on `err` with exit status 2.
 */
#include "cli.h"

#include <new>
#include <ostream>

#include "commands.h"
#include "errors.h"
#include "usage.h"

namespace stonemark {

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    using namespace cli;
    try {
        if (args.empty()) throw UsageError("no command given");
        // A HelpWanted thrown inside one of these three commands prints that command's own usage
        // and succeeds.
        try {
            if (args[0] == "analyse") return Analyse(args, out);
            if (args[0] == "match") return Match(args, out);
            if (args[0] == "convert") return Convert(args, out);
        } catch (const HelpWanted&) {
            Emit(out, CommandUsage(args[0]));
            return 0;
        }
        if (args[0] == "--help" || args[0] == "help") {
            Emit(out, FullUsage());
            return 0;
        }
        throw UsageError("unknown command " + Quote(args[0]));
    } catch (const UsageError& e) {
        err << "stonemark-cli: " << ErrorLine(e.what())
            << " (stonemark-cli --help shows the usage)\n";
    } catch (const std::bad_alloc&) {
        err << "stonemark-cli: out of memory\n";
    } catch (const std::exception& e) {
        // Bad input, a file or the output that cannot be written, or anything unforeseen.
        err << "stonemark-cli: " << ErrorLine(e.what()) << "\n";
    }
    // Every caught error reaches here, so all failures exit with 2.
    err.flush();
    return 2;
}

}  // namespace stonemark
