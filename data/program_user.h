#pragma once
#include <QString>

namespace fb {
class Attachment;
}

// The database user the workplaces of a server attach as (scripts/server-setup creates it
// with the cooperative's database as its own security database). It reads and writes rows;
// the file's structure, its header and the server's users stay SYSDBA's.
inline constexpr char kProgramDbUser[] = "KORVEL";

// The condition that leaves out the tables in which a file that is its own security database
// keeps the server's users (the engine's PLG$ tables, never the program's rows); nameColumn
// is the column that holds a relation's name.
QString outsideSecurityTables(const QString& nameColumn);

// Grants user everything the program does with the rows of the file: all rights on every
// table and view, use of every sequence and exception, execution of every procedure and
// function. The objects come from the system tables, so what a later schema step adds is
// covered by the next call; the security tables the engine keeps in the file are left out.
// Granting again what is granted changes nothing. Run by SYSDBA or the file's owner, after
// every creation or upgrade of a server's file. Returns the number of objects. Throws
// fb::DbError.
int grantProgramUser(fb::Attachment& att,
                     const QString& user = QString::fromLatin1(kProgramDbUser));
