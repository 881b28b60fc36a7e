#include "tools/db_create.h"

#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"
#include "data/journal_triggers.h"
#include "data/password_hash.h"
#include "data/schema_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <stdexcept>

namespace {

void insertAdministrator(fb::Attachment& att) {
    fb::Transaction tx(att);
    {
        fb::Statement st(
            tx, QStringLiteral("insert into USR (KOD, FIO, LG, PS, ZG, ZK, OO, OS, SOS, SC, "
                               "SVP, SL, SVS, SNV, SP, NAS) values (:KOD, :FIO, :LG, :PS, :ZG, "
                               ":ZK, :OO, :OS, :SOS, :SC, :SVP, :SL, :SVS, :SNV, :SP, :NAS)"));
        st.bind(QStringLiteral("KOD"), 1);
        st.bind(QStringLiteral("FIO"), QStringLiteral("Администратор"));
        st.bind(QStringLiteral("LG"), QStringLiteral("admin"));
        st.bind(QStringLiteral("PS"), hashPassword(QStringLiteral("649")));
        // Top level of every right: ZG allows changes at 1, the report rights have only
        // 0 and 1, the rest allow changes at 2.
        st.bind(QStringLiteral("ZG"), 1);
        st.bind(QStringLiteral("ZK"), 2);
        st.bind(QStringLiteral("OO"), 1);
        st.bind(QStringLiteral("OS"), 1);
        for (const char* right : {"SOS", "SC", "SVP", "SL", "SVS", "SNV", "SP", "NAS"})
            st.bind(QString::fromLatin1(right), 2);
        st.execute();
    }
    tx.commit();
}

void execute(fb::Attachment& att, const QString& sql) {
    try {
        att.executeImmediate(sql);
    } catch (const fb::DbError& e) {
        const QString head = sql.section(QLatin1Char('\n'), 0, 0);
        throw std::runtime_error(QStringLiteral("Schema statement failed (%1): %2")
                                     .arg(head, e.message())
                                     .toStdString());
    }
}

void build(fb::Attachment& att) {
    for (const QString& sql : schemaStatements())
        execute(att, sql);
    insertAdministrator(att);
    // After the administrator: the file's creation is no change anybody made.
    for (const JournalTrigger& t : journalTriggers())
        execute(att, t.ddl());
}

}  // namespace

void createDatabase(const QString& path, const DbCredentials& cred) {
    if (QFileInfo::exists(path))
        throw std::runtime_error(
            QStringLiteral("The file %1 exists already; a new database is created only in "
                           "place of a missing file.")
                .arg(path)
                .toStdString());

    // A file on this machine is built under another name and takes its own only when whole:
    // a creation cut off (a power cut, a killed program) leaves no file that the next start
    // would take for a database and then refuse.
    const bool local = QDir::isAbsolutePath(path);
    const QString building = local ? path + QStringLiteral(".part") : path;
    if (local)
        QFile::remove(building);  // left by a creation cut off earlier
    auto att = fb::Attachment::create(cred.connectionParams(building));
    try {
        build(*att);
    } catch (...) {
        att.reset();  // detach before the file can go
        QFile::remove(building);
        throw;
    }
    att.reset();
    if (local && !QFile::rename(building, path)) {
        QFile::remove(building);
        throw std::runtime_error(
            QStringLiteral("The new database could not be named %1.").arg(path).toStdString());
    }
}
