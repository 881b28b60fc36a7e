#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The "Connection" file beside the program: three comment lines, then the mode ("local"
// or "server"), the server address and the database path (or "LocalPath" for the file
// beside the program). The program writes it in Windows-1251 with CR LF; it also reads a
// file that a Linux editor saved in UTF-8 (with or without a BOM) or with LF alone.

inline constexpr char kConnectionFileName[] = "Connection";
inline constexpr char kLocalPathKeyword[] = "LocalPath";
inline constexpr char kDefaultDatabaseFile[] = "KORVEL.FDB";

struct ConnectionSettings {
    enum class Status {
        Ok,
        FileMissing,      // no Connection file: the program ends
        Unreadable,       // too few lines or cannot be read: reported, start-up stops
        DatabaseMissing,  // no file at the database path: the program ends
    };

    Status status = Status::Ok;
    QString message;  // the user's message for every status but Ok

    QString vers;          // line 4 as written
    QString ipadr;         // line 5 as written
    QString basePath;      // line 6, with LocalPath resolved to the program folder
    QString databaseName;  // what the data module connects to

    bool ok() const { return status == Status::Ok; }
};

// Lines of a text file as the program has always split them: CR LF, CR or LF end a
// line; a break at the very end does not start another line.
QStringList splitTextLines(const QString& text);

// "local" in any case with surrounding blanks ignored; any other text, an empty line
// included, means a server.
bool isLocalMode(const QString& vers);

// Local mode gives the path alone; a server gives "address:path".
QString connectionDatabaseName(const QString& vers, const QString& ipadr, const QString& basePath);

// Reads trueCurrentDir + "Connection" (trueCurrentDir ends with a separator), resolves
// the database path and checks that the file exists on this machine in both modes.
ConnectionSettings readConnectionFile(const QString& trueCurrentDir);

// The lines of trueCurrentDir + "Connection" exactly as written (for the settings dialog,
// which shows them unchanged); nothing when the file does not exist or cannot be read.
std::optional<QStringList> readConnectionLines(const QString& trueCurrentDir);

// Writes the file with its three comment lines and the three values. Returns an empty
// string on success, otherwise the reason it could not be written.
QString writeConnectionFile(const QString& trueCurrentDir, const QString& vers,
                            const QString& ipadr, const QString& basePath);
