// Where the program's files are.  A copy run from a folder it may write (the build folder, an
// unpacked copy) keeps everything in that folder; an installed one reads its help file and
// sounds from its shared data folder and keeps each user's files in that user's own folders.
// The window's side decides; the game only joins names to these folders.
#pragma once

#include <filesystem>

namespace stonemark {

struct Folders {
    std::filesystem::path program;  // the help file and the wave files
    std::filesystem::path data;     // the options, record and contacts files
    std::filesystem::path games;    // where the file dialogs start

    // Everything in one folder, the games in its subfolder "games".
    static Folders AllIn(const std::filesystem::path& folder) {
        return {folder, folder, folder / "games"};
    }
};

}  // namespace stonemark
