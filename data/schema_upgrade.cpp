#include "data/schema_upgrade.h"

#include "data/fb/db_error.h"
#include "data/password_hash.h"
#include "data/schema_text.h"
#include "data/unit_of_work.h"

#include <QRegularExpression>
#include <QSet>
#include <vector>

namespace {

// A value of USR.PS that starts so is a hash already (libsodium's argon2 strings).
constexpr char kHashPrefix[] = "$argon2";
constexpr int kPasswordWidth = 128;

// An index of a new file. A file has one when an active index of the table holds the same
// columns in the same order and the same direction, whatever its name.
struct RequiredIndex {
    QString name;
    QString table;
    QString columns;  // comma-separated without spaces, as the system tables list them
    bool descending = false;
};

// What tells indexes apart here: "TABLE:COL1,COL2", with " desc" after a descending one.
QString indexKey(const QString& table, const QString& columns, bool descending) {
    return table + u':' + columns + (descending ? QStringLiteral(" desc") : QString());
}

// A table private to each connection, such as the register search's garage set.
struct SessionTable {
    QString name;
    QString ddl;
};

// What a file of an earlier installation may lack, as the schema script declares it.
struct Required {
    std::vector<RequiredIndex> indexes;
    std::vector<SessionTable> sessionTables;
};

Required readRequired() {
    const auto options = QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression index(
        QStringLiteral(R"(^create\s+(descending\s+)?index\s+(\w+)\s+on\s+(\w+)\s*\(([\w\s,]+)\)$)"),
        options);
    const QRegularExpression session(
        QStringLiteral(R"(^create\s+global\s+temporary\s+table\s+(\w+)\b)"), options);
    const QRegularExpression space(QStringLiteral(R"(\s)"));
    Required r;
    for (const QString& sql : schemaStatements()) {
        if (const QRegularExpressionMatch m = index.match(sql); m.hasMatch())
            r.indexes.push_back({m.captured(2).toUpper(), m.captured(3).toUpper(),
                                 m.captured(4).remove(space).toUpper(), m.hasCaptured(1)});
        else if (const QRegularExpressionMatch t = session.match(sql); t.hasMatch())
            r.sessionTables.push_back({t.captured(1).toUpper(), sql});
    }
    return r;
}

// Read once: the script is compiled in and does not change while the program runs.
const Required& required() {
    static const Required r = readRequired();
    return r;
}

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

// A cash operation's purpose (PLATEZ.NAZ, 100 characters) joins SPR_NV.
constexpr int kPurposeWidth = 100;
const char kPurposeWidthSql[] =
    "select coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) "
    "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "where rf.RDB$RELATION_NAME = 'SPR_NV' and rf.RDB$FIELD_NAME = 'NAZV'";

const char kIndexesSql[] =
    "select trim(i.RDB$INDEX_NAME) as NAME, trim(i.RDB$RELATION_NAME) as TBL, "
    "coalesce(i.RDB$INDEX_INACTIVE, 0) as INACTIVE, coalesce(i.RDB$INDEX_TYPE, 0) as DESCENDING, "
    "trim(s.RDB$FIELD_NAME) as FLD "
    "from RDB$INDICES i left join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
    "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 "
    "order by i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION";

const char kTableExistsSql[] = "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :NAME";

const char kPlainPasswordsSql[] =
    "select KOD, PS from USR where PS is not null and PS not starting with :PREFIX";

// What a file lacks; empty for a file of this schema.
struct Findings {
    bool narrowPassword = false;
    bool narrowPurpose = false;
    std::vector<const SessionTable*> missingTables;
    std::vector<const RequiredIndex*> missingIndexes;
    QSet<QString> indexNames;  // every name in use, for a free one
    bool plainPasswords = false;

    bool needDefinition() const {
        return narrowPassword || narrowPurpose || !missingTables.empty() || !missingIndexes.empty();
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
    const QVariant purposeWidth = uow.scalar(QLatin1String(kPurposeWidthSql));
    f.narrowPurpose = !purposeWidth.isNull() && purposeWidth.toInt() < kPurposeWidth;
    for (const SessionTable& t : required().sessionTables)
        if (uow.scalar(QLatin1String(kTableExistsSql), {{"NAME", t.name}}).toInt() == 0)
            f.missingTables.push_back(&t);

    // Every active index by its key (indexKey).
    QSet<QString> present;
    const RowSet idx = uow.select(QLatin1String(kIndexesSql));
    QString name, table, columns;
    bool active = false, descending = false;
    auto flush = [&] {
        if (active && !columns.isEmpty())
            present.insert(indexKey(table, columns, descending));
    };
    for (int r = 0; r < idx.rowCount(); ++r) {
        const QString rowName = idx.value(r, "NAME").toString();
        if (rowName != name) {
            flush();
            name = rowName;
            f.indexNames.insert(name);
            active = idx.value(r, "INACTIVE").toInt() == 0;
            descending = idx.value(r, "DESCENDING").toInt() == 1;
            table = idx.value(r, "TBL").toString();
            columns.clear();
        } else {
            columns += u',';
        }
        columns += idx.value(r, "FLD").toString();
    }
    flush();
    for (const RequiredIndex& ri : required().indexes)
        if (!present.contains(indexKey(ri.table, ri.columns, ri.descending)))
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
    if (f.narrowPurpose) {
        uow.exec(
            QStringLiteral("alter table SPR_NV alter NAZV type varchar(%1) character set WIN1251")
                .arg(kPurposeWidth));
        done.purposeWidened = true;
    }
    for (const SessionTable* t : f.missingTables) {
        uow.exec(t->ddl);
        done.createdTables << t->name;
    }
    for (const RequiredIndex* ri : f.missingIndexes) {
        const QString name = freeIndexName(ri->name, f.indexNames);
        uow.exec(QStringLiteral("create %1index %2 on %3 (%4)")
                     .arg(ri->descending ? QStringLiteral("descending ") : QString(), name,
                          ri->table, ri->columns));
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
