// Where this copy of the program finds its files and keeps the user's.
#pragma once

#include <QString>

#include "flow/folders.h"

namespace stonemark {

// `programFolder` is the folder of the executable.  An installed program (its shared data
// folder, `shareFromProgram` relative to `programFolder`, exists) or one whose folder cannot be
// written keeps the user's files in the user's data folder and the games in the user's
// documents; any other copy keeps everything beside itself.
Folders LocateFolders(const QString& programFolder, const QString& shareFromProgram);

// The same for this program: its shared data folder as the build installs it.
Folders LocateFolders(const QString& programFolder);

}  // namespace stonemark
