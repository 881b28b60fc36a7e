#include "data/schema_upgrade.h"

#include "data/fb/db_error.h"
#include "data/password_hash.h"
#include "data/unit_of_work.h"

#include <QSet>
#include <vector>

namespace {

// A value of USR.PS that starts so is a hash already (libsodium's argon2 strings).
constexpr char kHashPrefix[] = "$argon2";
constexpr int kPasswordWidth = 128;

struct RequiredIndex {
    const char* name;
    const char* table;
    const char* columns;  // as written in the index, comma-separated without spaces
};

// The indexes of a new file (data/schema.sql). A file has one when an active index of the
// table holds the same columns in the same order, whatever its name.
constexpr RequiredIndex kIndexes[] = {
    {"IDX_VLAD_KOD_GAR", "VLAD", "KOD_GAR"},
    {"IDX_PROP_KOD_GAR", "PROP", "KOD_GAR"},
    {"IDX_PROP_KOD_VLAD", "PROP", "KOD_VLAD"},
    {"IDX_AVTO_KOD_GAR", "AVTO", "KOD_GAR"},
    {"IDX_AVTO_KOD_PROP", "AVTO", "KOD_PROP"},
    {"IDX_NACHISL_KOD_GAR", "NACHISL", "KOD_GAR"},
    {"IDX_PLATEZ_KOD_GAR", "PLATEZ", "KOD_GAR"},
    {"IDX_PLATEZ_KOD_NACH", "PLATEZ", "KOD_NACH"},
    {"IDX_PLATEZ_DATPL", "PLATEZ", "DATPL"},
    {"IDX_PLATEZ_TIPOPER_KOD_GAR", "PLATEZ", "TIPOPER,KOD_GAR"},
    {"IDX_NACHISL_RES_KOD_GAR", "NACHISL_RES", "KOD_GAR"},
    {"IDX_NACHISL_RES_GAR_TIPRES", "NACHISL_RES", "KOD_GAR,TIPRES"},
    {"IDX_PEREPL_KOD_GAR", "PEREPL", "KOD_GAR"},
    {"POISK_KOD_GAR", "POISK", "KOD_GAR"},
};

// The session table of the register's search (data/schema.sql).
constexpr char kSessionTable[] = "POISK";
constexpr char kSessionTableDdl[] =
    "create global temporary table POISK (KOD_GAR integer not null) on commit preserve rows";

const char kForeignTextColumnSql[] =
    "select first 1 trim(rf.RDB$RELATION_NAME) as TBL, trim(rf.RDB$FIELD_NAME) as FLD, "
    "coalesce(trim(cs.RDB$CHARACTER_SET_NAME), 'NONE') as CS "
    "from RDB$RELATION_FIELDS rf "
    "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
    "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "left join RDB$CHARACTER_SETS cs on cs.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
    "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 "
    "and (f.RDB$FIELD_TYPE in (14, 37) or (f.RDB$FIELD_TYPE = 261 and f.RDB$FIELD_SUB_TYPE = 1)) "
    "and coalesce(cs.RDB$CHARACTER_SET_NAME, 'NONE') not in ('WIN1251', 'OCTETS') "
    "order by 1, 2";

const char kPasswordWidthSql[] =
    "select coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) "
    "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "where rf.RDB$RELATION_NAME = 'USR' and rf.RDB$FIELD_NAME = 'PS'";

const char kIndexesSql[] =
    "select trim(i.RDB$INDEX_NAME) as NAME, trim(i.RDB$RELATION_NAME) as TBL, "
    "coalesce(i.RDB$INDEX_INACTIVE, 0) as INACTIVE, trim(s.RDB$FIELD_NAME) as FLD "
    "from RDB$INDICES i left join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
    "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 "
    "order by i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION";

const char kTableExistsSql[] = "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :NAME";

const char kPlainPasswordsSql[] =
    "select KOD, PS from USR where PS is not null and PS not starting with :PREFIX";

// What a file lacks; empty for a file of this schema.
struct Findings {
    bool narrowPassword = false;
    bool noSessionTable = false;
    std::vector<const RequiredIndex*> missingIndexes;
    QSet<QString> indexNames;  // every name in use, for a free one
    bool plainPasswords = false;

    bool needDefinition() const {
        return narrowPassword || noSessionTable || !missingIndexes.empty();
    }
};

void refuseForeignTexts(UnitOfWork& uow) {
    const RowSet foreign = uow.select(QLatin1String(kForeignTextColumnSql));
    if (foreign.rowCount() == 0)
        return;
    throw fb::DbError(fb::ErrorKind::ConnectFailed,
                      QString::fromUtf8(kForeignCharsetMessage)
                          .arg(foreign.value(0, 0).toString(), foreign.value(0, 1).toString(),
                               foreign.value(0, 2).toString()));
}

Findings inspect(fb::Attachment& att) {
    UnitOfWork uow(att, fb::TxMode::ReadOnly);
    refuseForeignTexts(uow);

    Findings f;
    const QVariant width = uow.scalar(QLatin1String(kPasswordWidthSql));
    f.narrowPassword = !width.isNull() && width.toInt() < kPasswordWidth;
    f.noSessionTable =
        uow.scalar(QLatin1String(kTableExistsSql), {{"NAME", QLatin1String(kSessionTable)}})
            .toInt() == 0;

    // Columns of every active index, keyed by table.
    QSet<QString> present;
    const RowSet idx = uow.select(QLatin1String(kIndexesSql));
    QString name, key;
    bool active = false;
    auto flush = [&] {
        if (active && !key.isEmpty())
            present.insert(key);
    };
    for (int r = 0; r < idx.rowCount(); ++r) {
        const QString rowName = idx.value(r, "NAME").toString();
        if (rowName != name) {
            flush();
            name = rowName;
            f.indexNames.insert(name);
            active = idx.value(r, "INACTIVE").toInt() == 0;
            key = idx.value(r, "TBL").toString() + u':';
        } else {
            key += u',';
        }
        key += idx.value(r, "FLD").toString();
    }
    flush();
    for (const RequiredIndex& ri : kIndexes)
        if (!present.contains(QLatin1String(ri.table) + u':' + QLatin1String(ri.columns)))
            f.missingIndexes.push_back(&ri);

    if (!width.isNull())
        f.plainPasswords =
            uow.select(QLatin1String(kPlainPasswordsSql), {{"PREFIX", QLatin1String(kHashPrefix)}})
                .rowCount() > 0;
    uow.transaction().commit();
    return f;
}

// The index's own name, or the first free one after it when another index has taken it.
QString freeIndexName(const QString& wanted, QSet<QString>& taken) {
    QString name = wanted;
    for (int n = 2; taken.contains(name); ++n)
        name = wanted.left(27) + QStringLiteral("_%1").arg(n);
    taken.insert(name);
    return name;
}

void define(fb::Attachment& att, Findings& f, SchemaUpgrade& done) {
    UnitOfWork uow(att);
    if (f.narrowPassword) {
        uow.exec(QStringLiteral("alter table USR alter PS type varchar(%1) character set WIN1251")
                     .arg(kPasswordWidth));
        done.passwordWidened = true;
    }
    if (f.noSessionTable) {
        uow.exec(QLatin1String(kSessionTableDdl));
        done.createdTables << QLatin1String(kSessionTable);
    }
    for (const RequiredIndex* ri : f.missingIndexes) {
        const QString name = freeIndexName(QLatin1String(ri->name), f.indexNames);
        uow.exec(QStringLiteral("create index %1 on %2 (%3)")
                     .arg(name, QLatin1String(ri->table), QLatin1String(ri->columns)));
        done.createdIndexes << name;
    }
    uow.transaction().commit();
}

// Each row changes only while it still holds the plain text read, so a copy that hashed it
// meanwhile is not overwritten.
int hashPlainPasswords(fb::Attachment& att) {
    UnitOfWork uow(att);
    const RowSet plain =
        uow.select(QLatin1String(kPlainPasswordsSql), {{"PREFIX", QLatin1String(kHashPrefix)}});
    int hashed = 0;
    for (int r = 0; r < plain.rowCount(); ++r) {
        const QString password = plain.value(r, "PS").toString();
        hashed +=
            uow.exec(QStringLiteral("update USR set PS = :HASH where KOD = :KOD and PS = :PLAIN"),
                     {{"HASH", hashPassword(password)},
                      {"KOD", plain.value(r, "KOD")},
                      {"PLAIN", password}});
    }
    uow.transaction().commit();
    return hashed;
}

}  // namespace

SchemaUpgrade upgradeSchema(fb::Attachment& att) {
    Findings f = inspect(att);
    SchemaUpgrade done;
    try {
        if (f.needDefinition())
            define(att, f, done);
        if (f.plainPasswords)
            done.passwordsHashed = hashPlainPasswords(att);
    } catch (const fb::DbError& e) {
        throw fb::DbError(e.kind(), QString::fromUtf8(kUpgradeFailedMessage) + e.message(),
                          e.codes());
    }
    return done;
}
