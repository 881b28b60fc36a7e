#include "tools/db_create.h"

#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"
#include "data/password_hash.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace {

QString readSchema() {
    QFile f(QStringLiteral(":/korvel/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("The schema resource is missing from this build.");
    return QString::fromUtf8(f.readAll());
}

// Splits a script into statements at ';' outside quoted text, dropping "--" comments.
QStringList splitStatements(const QString& script) {
    QStringList out;
    QString current;
    bool inString = false;
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (inString) {
            current += c;
            if (c == QLatin1Char('\''))
                inString = false;  // a doubled quote simply re-opens the string
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < script.size() && script.at(i + 1) == c) {
            while (i < script.size() && script.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
            continue;
        }
        if (c == QLatin1Char('\''))
            inString = true;
        current += c;
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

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

void build(fb::Attachment& att) {
    for (const QString& sql : schemaStatements()) {
        try {
            att.executeImmediate(sql);
        } catch (const fb::DbError& e) {
            const QString head = sql.section(QLatin1Char('\n'), 0, 0);
            throw std::runtime_error(QStringLiteral("Schema statement failed (%1): %2")
                                         .arg(head, e.message())
                                         .toStdString());
        }
    }
    insertAdministrator(att);
}

}  // namespace

QStringList schemaStatements() {
    return splitStatements(readSchema());
}

void createDatabase(const QString& path, const DbCredentials& cred) {
    if (QFileInfo::exists(path))
        throw std::runtime_error(
            QStringLiteral("The file %1 exists already; a new database is created only in "
                           "place of a missing file.")
                .arg(path)
                .toStdString());

    auto att = fb::Attachment::create(cred.connectionParams(path));
    try {
        build(*att);
    } catch (...) {
        att.reset();  // detach before the file can go
        QFile::remove(path);
        throw;
    }
}
