// Runs the installed game, offscreen, with a home folder of its own.  From a read-only prefix
// it keeps the user's options and record in the user's data folder and writes nothing under
// the prefix; a copy in a folder it may write keeps them beside itself, as the build does.
//
// The game is asked to write both files at start (--remember, --reset-level); the test waits
// for them through the file system's change notices, never by sleeping.
#include <pwd.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kInstalled = QStringLiteral(STONEMARK_INSTALLED);
const QStringList kWritten = {QStringLiteral("QRCdata.qda"), QStringLiteral("default.qop")};

// Every file and folder under `root` with its size and time, to see that nothing changed.
QStringList Listing(const QString& root) {
    QStringList listing;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        listing << QStringLiteral("%1 %2 %3")
                       .arg(QDir(root).relativeFilePath(info.filePath()))
                       .arg(info.isDir() ? -1 : info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    }
    listing.sort();
    return listing;
}

bool CopyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    const QDir source(from);
    for (const QFileInfo& info :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(info.fileName());
        if (info.isDir() ? !CopyTree(info.filePath(), target)
                         : !QFile::copy(info.filePath(), target))
            return false;
    }
    return true;
}

// Takes the write permission away from everything under a folder, and gives it back at the end
// so that the temporary folder can go.
class ReadOnly {
  public:
    explicit ReadOnly(QString root) : root_(std::move(root)) { Set(false); }
    ~ReadOnly() { Set(true); }

  private:
    void Set(bool writable) {
        QStringList paths{root_};
        QDirIterator it(root_, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
        for (const QString& path : paths) {
            QFile::Permissions p = QFile::permissions(path);
            const QFile::Permissions write =
                QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
            QFile::setPermissions(path,
                                  writable ? p | QFile::WriteOwner | QFile::WriteUser : p & ~write);
        }
    }
    QString root_;
};

// A home folder of its own: the user's folders are found from HOME alone.
QProcessEnvironment Environment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
        env.remove(QString::fromLatin1(name));
    return env;
}

QString Help(const QString& program, const QProcessEnvironment& env) {
    QProcess help;
    help.setProcessEnvironment(env);
    help.start(program, {QStringLiteral("--help")});
    if (!help.waitForFinished(30000) || help.exitCode() != 0) return {};
    return QString::fromLocal8Bit(help.readAllStandardOutput());
}

bool AllWritten(const QString& folder) {
    for (const QString& name : kWritten) {
        if (!QFileInfo(QDir(folder).filePath(name)).isFile()) return false;
    }
    return true;
}

// Starts the game, which writes its options and record at once, and waits until both are in
// `folder` (true), or the game ends or a minute passes (false).  The game is then ended.
bool RunUntilWritten(const QString& program, const QProcessEnvironment& env,
                     const QString& folder) {
    QProcess game;
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game.start(program, {QStringLiteral("--remember"), QStringLiteral("--reset-level")});
    if (!game.waitForStarted(30000)) return false;
    QFileSystemWatcher watcher;
    const QDeadlineTimer deadline(60000);
    bool written = false;
    while (!(written = AllWritten(folder))) {
        // The folder, or the nearest one above it while it is not made yet.
        QString watched = folder;
        while (!QFileInfo(watched).isDir())
            watched = QFileInfo(watched).path();
        if (!watcher.directories().contains(watched)) watcher.addPath(watched);
        if (game.state() == QProcess::NotRunning || deadline.hasExpired()) break;
        QEventLoop loop;
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, &QEventLoop::quit);
        QObject::connect(&game, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(deadline.remainingTime(), &loop, &QEventLoop::quit);
        if (AllWritten(folder)) continue;  // written before the watch began
        loop.exec();
    }
    game.kill();
    game.waitForFinished(30000);
    return written;
}

void CheckWritten(const QString& folder) {
    QFile record(QDir(folder).filePath(QStringLiteral("QRCdata.qda")));
    QCOMPARE(record.size(), 600);
    QFile options(QDir(folder).filePath(QStringLiteral("default.qop")));
    QVERIFY(options.open(QIODevice::ReadOnly));
    QVERIFY(options.readAll().startsWith("Mode="));
}

}  // namespace

class InstalledGameTest : public QObject {
    Q_OBJECT
  private slots:
    void FromAReadOnlyPrefixTheFilesGoToTheUsersDataFolder() {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString prefix = scratch.filePath(QStringLiteral("prefix"));
        const QString home = scratch.filePath(QStringLiteral("home"));
        QVERIFY(CopyTree(kInstalled, prefix));
        QVERIFY(QDir().mkpath(home));
        const ReadOnly readOnly(prefix);
        const QStringList before = Listing(prefix);
        const QProcessEnvironment env = Environment(home);
        const QString program = prefix + QStringLiteral("/bin/stonemark");
        const QString data = home + QStringLiteral("/.local/share/Stonemark");

        const QString help = Help(program, env);
        QVERIFY2(help.contains(prefix + QStringLiteral("/share/stonemark\n")), qPrintable(help));
        QVERIFY2(help.contains(data + QStringLiteral("/QRCdata.qda\n")), qPrintable(help));
        QVERIFY2(help.contains(home + QStringLiteral("/Documents/Stonemark\n")), qPrintable(help));

        QVERIFY(RunUntilWritten(program, env, data));
        CheckWritten(data);
        QCOMPARE(Listing(prefix), before);
        QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("/bin/QRCdata.qda")));
    }

    void WithoutHomeTheUsersFilesGoToTheHomeTheSystemNames() {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString prefix = scratch.filePath(QStringLiteral("prefix"));
        QVERIFY(CopyTree(kInstalled, prefix));
        const ReadOnly readOnly(prefix);
        QProcessEnvironment env = Environment(QString());
        env.remove(QStringLiteral("HOME"));
        const QString program = prefix + QStringLiteral("/bin/stonemark");

        const QString help = Help(program, env);
        const passwd* entry = ::getpwuid(::getuid());
        if (entry && entry->pw_dir && entry->pw_dir[0] == '/') {
            const QString home = QDir::cleanPath(QFile::decodeName(entry->pw_dir));
            QVERIFY2(help.contains(QDir(home).filePath(
                         QStringLiteral(".local/share/Stonemark/QRCdata.qda\n"))),
                     qPrintable(help));
        } else {  // a user the system does not know: nowhere to keep anything, and it says so
            QVERIFY2(help.contains(QStringLiteral("level and results            none: no home "
                                                  "folder is known, so nothing is kept\n")),
                     qPrintable(help));
        }
        QVERIFY2(!help.contains(QStringLiteral(" /.local/share")), qPrintable(help));
    }

    void AWritableCopyKeepsItsFilesBesideItself() {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString copy = scratch.filePath(QStringLiteral("stonemark"));
        const QString home = scratch.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(copy));
        QVERIFY(QDir().mkpath(home));
        QVERIFY(QFile::copy(kInstalled + QStringLiteral("/bin/stonemark"),
                            copy + QStringLiteral("/stonemark")));
        QVERIFY(CopyTree(kInstalled + QStringLiteral("/share/stonemark"), copy));
        const QProcessEnvironment env = Environment(home);
        const QString program = copy + QStringLiteral("/stonemark");

        const QString help = Help(program, env);
        QVERIFY2(help.contains(copy + QStringLiteral("/QRCdata.qda\n")), qPrintable(help));
        QVERIFY2(help.contains(copy + QStringLiteral("/games\n")), qPrintable(help));

        QVERIFY(RunUntilWritten(program, env, copy));
        CheckWritten(copy);
        QVERIFY(!QFileInfo::exists(home + QStringLiteral("/.local/share/Stonemark")));
    }
};

QTEST_GUILESS_MAIN(InstalledGameTest)
#include "installed_game_test.moc"
