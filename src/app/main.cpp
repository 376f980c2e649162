#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "files/contacts_file.h"
#include "files/options_file.h"
#include "files/record_file.h"
#include "flow/form.h"
#include "game/levels/state.h"
#include "game/rules/random.h"
#include "platform/qt_folders.h"
#include "ui/main_window.h"
#include "window_ports.h"

namespace {

constexpr const char* kUsage =
    "Usage: stonemark [OPTION]... [FILE]\n"
    "Renju, five in a row on a 15 x 15 board, against the computer or a friend.\n"
    "\n"
    "  FILE          a game file to play on from, as Game > Load Position does\n"
    "  --remember    keep this start's mode and options from now on, as Options >\n"
    "                \"Remember Last Mode && Options\" does\n"
    "  --reset-level start again at level 1, as Level > \"Reset User Level\" does, without\n"
    "                asking (your results stay)\n"
    "  -h, --help    show this text and where this copy keeps its files, and exit\n"
    "  --version     show the version and exit\n";

std::string Shown(const std::filesystem::path& path) {
    return QFile::decodeName(path.string().c_str()).toStdString();
}

void PrintHelp() {
    const stonemark::Folders folders =
        stonemark::LocateFolders(QCoreApplication::applicationDirPath());
    const std::string none = "none: no home folder is known, so nothing is kept";
    auto data = [&](std::string_view name) {
        return folders.data.empty() ? none : Shown(folders.data / name);
    };
    std::fputs(kUsage, stdout);
    std::printf(
        "\nThis copy's files:\n"
        "  help and sounds              %s\n"
        "  level and results            %s\n"
        "  remembered mode and options  %s\n"
        "  e-mail contacts              %s\n"
        "  games (where dialogs start)  %s\n",
        Shown(folders.program).c_str(), data(stonemark::RecordFileName).c_str(),
        data(stonemark::OptionsFileName).c_str(), data(stonemark::ContactsFileName).c_str(),
        folders.games.empty() ? "the folder it runs in" : Shown(folders.games).c_str());
}

// What the command line asks for; nothing when it is not understood (said on standard error).
struct Request {
    bool remember = false;
    bool resetLevel = false;
    std::optional<QString> file;
};

std::optional<Request> ReadArguments(const QStringList& arguments) {
    Request request;
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--remember")) {
            request.remember = true;
        } else if (argument == QLatin1String("--reset-level")) {
            request.resetLevel = true;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "stonemark: unknown option %s (see stonemark --help)\n",
                         argument.toLocal8Bit().constData());
            return std::nullopt;
        } else if (!request.file) {
            request.file = QFileInfo(argument).absoluteFilePath();
        }
    }
    return request;
}

}  // namespace

int main(int argc, char** argv) try {
    stonemark::SettleHome();  // before anything asks where the user's folders are
    QCoreApplication::setApplicationName(QStringLiteral("Stonemark"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STONEMARK_VERSION));
    // The two questions about the program itself need no window, and no display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") {
            std::printf("stonemark %s\n", STONEMARK_VERSION);
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            const QCoreApplication core(argc, argv);
            PrintHelp();
            return 0;
        }
    }

    QApplication app(argc, argv);  // takes Qt's own options (-platform, -style ...) away
    const std::optional<Request> request = ReadArguments(QApplication::arguments());
    if (!request) return 2;

    stonemark::GameState state;
    stonemark::FormModel form;
    stonemark::SeededRandom random;
    stonemark::MainWindow window(state, form,
                                 stonemark::LocateFolders(QApplication::applicationDirPath()),
                                 random, stonemark::MakeWindowPorts);
    window.Start();
    if (request->remember && !form[stonemark::mnuOptionRemember].Checked) {
        window.Flow().mnuOptionRemember_Click();
    }
    if (request->resetLevel) window.Flow().Ladder().ResetUserLevel();
    window.Render();
    // "stonemark mygame.txt", as a file manager's "open with" runs it: the game file is loaded
    // once the window is up.
    if (request->file) {
        QTimer::singleShot(0, &window,
                           [&window, path = *request->file] { window.OpenGameFile(path); });
    }
    return QApplication::exec();
} catch (const std::exception& e) {
    std::fprintf(stderr, "stonemark: %s\n", e.what());
    return 1;
} catch (...) {
    std::fputs("stonemark: unexpected error\n", stderr);
    return 1;
}
