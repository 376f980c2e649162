// Where this copy of the program finds its files and keeps the user's.
#pragma once

#include <QString>

#include "flow/folders.h"

namespace stonemark {

// Where HOME is unset or empty (a service, `env -i`, some cron jobs), sets it to the home folder
// the system's user database names for this user, so that the user's folders are found there,
// by Qt and by the programs started from here, and not under the file system's root.  False
// when no home folder is known: HOME stays unset.
bool SettleHome();

// `programFolder` is the folder of the executable.  An installed program (its shared data
// folder, `shareFromProgram` relative to `programFolder`, exists) or one whose folder cannot be
// written keeps the user's files in the user's data folder and the games in the user's
// documents; any other copy keeps everything beside itself.  With no home folder known (and no
// XDG_DATA_HOME) the user's files have no folder: `data` and `games` are empty.
Folders LocateFolders(const QString& programFolder, const QString& shareFromProgram);

// The same for this program: its shared data folder as the build installs it.
Folders LocateFolders(const QString& programFolder);

}  // namespace stonemark
