#pragma once
#include <QString>
#include <QStringList>

// A folder made ready for the program to work in: the files it needs before the first
// login. The program does this on first start in the user's data folder; korvel-cli initdb
// does it for the folder it is given.
struct FolderSetup {
    enum class Status {
        Ready,          // the folder holds a Connection and, in the local mode, its database
        BadConnection,  // the Connection file there cannot be used
        Failed,         // a file or the database could not be made
    };
    Status status = Status::Ready;
    QString message;       // the reason, unless Ready
    QStringList done;      // one line for each thing made, for the tools to print
    QString databasePath;  // the database file the Connection names (LocalPath resolved)
    bool databaseCreated = false;

    bool ready() const { return status == Status::Ready; }
};

// Where the database is made when its file is missing.
enum class CreateDatabase {
    LocalOnly,  // only for the embedded engine; a server's database is its administrator's
    AnyMode,    // also through the server the Connection names
};

// A Connection for KORVEL.FDB beside the program when dir has none, then a new database
// where the Connection points when no file is there. dir ends with a separator.
FolderSetup prepareProgramFolder(const QString& dir, CreateDatabase where);

// The user's data folder made ready from the installed program folder: created, or narrowed,
// to be readable by the user alone; the files
// of Resources/ it lacks copied (templates the staff edited stay as they are); a link to the
// installed guide (Help/); Connection
// and korvel.ini copied from the program folder when an administrator left them there and
// the data folder has none (korvel.ini readable by the user alone, it may hold the
// database password); then prepareProgramFolder. Both folders end with a separator.
FolderSetup prepareUserDataFolder(const QString& installDir, const QString& dataDir,
                                  CreateDatabase where);
