#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// A user row of an earlier installation: the password as that installation stored it.
struct LegacyUser {
    int kod = 0;
    QString login;
    QString password;
};

// A database file as an office's earlier installation has it: the tables of this schema
// with USR.PS a 15-character column of plain passwords, SPR_NV.NAZV of 50 characters, no
// indexes besides the primary keys and no session table. Texts take the file's default character set (WIN1251, or
// another one for a file this program must refuse). extraSql runs after the tables, each
// statement committed. passwordType is USR.PS's declaration (some offices have "char(15)",
// which pads every password with blanks). The file is deleted with the object.
class LegacyDb {
  public:
    explicit LegacyDb(const QList<LegacyUser>& users,
                      const QString& charset = QStringLiteral("WIN1251"),
                      const QStringList& extraSql = {},
                      const QString& passwordType = QStringLiteral("varchar(15)"));
    ~LegacyDb();
    LegacyDb(const LegacyDb&) = delete;
    LegacyDb& operator=(const LegacyDb&) = delete;

    QString path() const { return path_; }

  private:
    QString path_;
};
