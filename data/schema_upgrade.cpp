#include "data/schema_upgrade.h"

#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/fb/service.h"
#include "data/journal_triggers.h"
#include "data/password_hash.h"
#include "data/program_user.h"
#include "data/progress.h"
#include "data/schema_text.h"
#include "data/unit_of_work.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A value of USR.PS that starts so is a hash already (libsodium's argon2 strings).
constexpr char kHashPrefix[] = "$argon2";

// A text column that earlier installations had narrower, and its width now.
struct WideColumn {
    const char* table;
    const char* column;
    int width;
};
// USR.PS holds a password hash.
const WideColumn kWideColumns[] = {
    {"USR", "PS", 128},
    {"SPR_NV", "NAZV", 100},  // a cash operation's purpose (PLATEZ.NAZ) joins the directory
};

// A column that earlier installations lack, and its declaration.
struct AddedColumn {
    const char* table;
    const char* column;
    const char* type;
};
const AddedColumn kAddedColumns[] = {
    {"NACHISL", "KOD_PAKET", "integer"},  // the bulk run that made a charge
    {"NACHISL_RES", "KOD_PAKET", "integer"},
    {"PAKET_GAR", "NOVPOK", "double precision"},  // each garage's reading of a list
};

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

// A table an earlier installation lacks: one private to each connection, such as the register
// search's garage set, or one that keeps rows, such as the record of bulk runs.
struct SessionTable {
    QString name;
    QString ddl;
    bool keepsRows = false;
};

// A sequence or an exception the script declares: made when the file has none of that name.
struct NamedObject {
    QString name;
    QString ddl;
    bool sequence = false;
};

// What a file of an earlier installation may lack, as the schema script declares it.
struct Required {
    std::vector<RequiredIndex> indexes;
    std::vector<SessionTable> sessionTables;
    std::vector<NamedObject> objects;
};

Required readRequired() {
    const auto options = QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression index(
        QStringLiteral(R"(^create\s+(descending\s+)?index\s+(\w+)\s+on\s+(\w+)\s*\(([\w\s,]+)\)$)"),
        options);
    const QRegularExpression session(
        QStringLiteral(R"(^create\s+global\s+temporary\s+table\s+(\w+)\b)"), options);
    const QRegularExpression table(QStringLiteral(R"(^create\s+table\s+(\w+)\b)"), options);
    const QRegularExpression object(QStringLiteral(R"(^create\s+(sequence|exception)\s+(\w+)\b)"),
                                    options);
    const QRegularExpression space(QStringLiteral(R"(\s)"));
    Required r;
    std::vector<SessionTable> kept;
    for (const QString& sql : schemaStatements()) {
        if (const QRegularExpressionMatch m = index.match(sql); m.hasMatch())
            r.indexes.push_back({m.captured(2).toUpper(), m.captured(3).toUpper(),
                                 m.captured(4).remove(space).toUpper(), m.hasCaptured(1)});
        else if (const QRegularExpressionMatch t = session.match(sql); t.hasMatch())
            r.sessionTables.push_back({t.captured(1).toUpper(), sql});
        else if (const QRegularExpressionMatch k = table.match(sql); k.hasMatch())
            kept.push_back({k.captured(1).toUpper(), sql, true});
        else if (const QRegularExpressionMatch o = object.match(sql); o.hasMatch())
            r.objects.push_back(
                {o.captured(2).toUpper(), sql,
                 o.captured(1).compare(QLatin1String("sequence"), Qt::CaseInsensitive) == 0});
    }
    // After the session tables: a step cut short is found the same way, whichever it was.
    r.sessionTables.insert(r.sessionTables.end(), kept.begin(), kept.end());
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
    "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and %1 "
    "and (f.RDB$FIELD_TYPE in (14, 37) or (f.RDB$FIELD_TYPE = 261 and f.RDB$FIELD_SUB_TYPE = 1)) "
    "and coalesce(cs.RDB$CHARACTER_SET_NAME, 'NONE') not in ('WIN1251', 'OCTETS') "
    "order by 1, 2";

const char kColumnWidthSql[] =
    "select coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) "
    "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "where rf.RDB$RELATION_NAME = :TBL and rf.RDB$FIELD_NAME = :FLD";

const char kIndexesSql[] =
    "select trim(i.RDB$INDEX_NAME) as NAME, trim(i.RDB$RELATION_NAME) as TBL, "
    "coalesce(i.RDB$INDEX_INACTIVE, 0) as INACTIVE, coalesce(i.RDB$INDEX_TYPE, 0) as DESCENDING, "
    "trim(s.RDB$FIELD_NAME) as FLD "
    "from RDB$INDICES i left join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
    "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 "
    "order by i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION";

const char kTableExistsSql[] = "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :NAME";
const char kSequenceExistsSql[] =
    "select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = :NAME";
const char kExceptionExistsSql[] =
    "select count(*) from RDB$EXCEPTIONS where RDB$EXCEPTION_NAME = :NAME";

// The journal's triggers as the file holds them.
const char kJournalTriggersSql[] =
    "select trim(RDB$TRIGGER_NAME) as NAME, coalesce(trim(RDB$RELATION_NAME), '') as TBL, "
    "coalesce(RDB$TRIGGER_INACTIVE, 0) as INACTIVE, RDB$TRIGGER_SOURCE as SRC "
    "from RDB$TRIGGERS where RDB$TRIGGER_NAME starting with 'JRN_'";

// A table whose creation was cut short keeps the pages the engine gave it, and the next
// table made under the same relation number gets a second set: the engine then refuses every
// index on it ("cannot create index"). Dropping such a table removes both sets.
const char kDoubledPagesSql[] =
    "select first 1 1 from RDB$PAGES p "
    "join RDB$RELATIONS r on r.RDB$RELATION_ID = p.RDB$RELATION_ID "
    "where r.RDB$RELATION_NAME = :NAME "
    "group by p.RDB$PAGE_TYPE, p.RDB$PAGE_SEQUENCE having count(*) > 1";

const char kPlainPasswordsSql[] =
    "select KOD, PS from USR where PS is not null and PS not starting with :PREFIX";

// What a file lacks; empty for a file of this schema.
struct Findings {
    std::vector<const WideColumn*> narrowColumns;
    std::vector<const AddedColumn*> missingColumns;
    // Session tables to make, and those of them that are there but damaged or without an
    // index: they hold no rows between connections, so they are made anew.
    std::vector<const SessionTable*> sessionTables;
    QSet<QString> remadeTables;
    std::vector<QString> inactiveIndexes;  // an index of the right columns, switched off
    std::vector<const RequiredIndex*> missingIndexes;
    QSet<QString> indexNames;  // every name in use, for a free one
    std::vector<const NamedObject*> missingObjects;
    // The journal's triggers missing, switched off or with another text than this program's.
    std::vector<const JournalTrigger*> triggers;
    bool passwordColumn = false;
    int plainPasswords = 0;
    bool nothingToDo() const {
        return narrowColumns.empty() && missingColumns.empty() && sessionTables.empty() &&
               inactiveIndexes.empty() && missingIndexes.empty() && missingObjects.empty() &&
               triggers.empty() && plainPasswords == 0;
    }
};

void refuseForeignTexts(UnitOfWork& uow) {
    const RowSet foreign =
        uow.select(QLatin1String(kForeignTextColumnSql)
                       .arg(outsideSecurityTables(QStringLiteral("r.RDB$RELATION_NAME"))));
    if (foreign.rowCount() == 0)
        return;
    throw fb::DbError(fb::ErrorKind::ConnectFailed,
                      QString::fromUtf8(kForeignCharsetMessage)
                          .arg(foreign.value(0, 0).toString(), foreign.value(0, 1).toString(),
                               foreign.value(0, 2).toString()));
}

bool tableExists(UnitOfWork& uow, const QString& name) {
    return uow.scalar(QLatin1String(kTableExistsSql), {{"NAME", name}}).toInt() > 0;
}

bool pagesDoubled(UnitOfWork& uow, const QString& table) {
    return uow.select(QLatin1String(kDoubledPagesSql), {{"NAME", table}}).rowCount() > 0;
}

bool holdsRows(UnitOfWork& uow, const QString& table) {
    return uow.select(QStringLiteral("select first 1 1 from %1").arg(table)).rowCount() > 0;
}

// Every index by its key (indexKey): the active ones, and the name of each inactive one.
struct IndexesPresent {
    QSet<QString> active;
    QHash<QString, QString> inactive;
    QSet<QString> names;
};

IndexesPresent readIndexes(UnitOfWork& uow) {
    IndexesPresent out;
    const RowSet idx = uow.select(QLatin1String(kIndexesSql));
    QString name, table, columns;
    bool active = false, descending = false;
    auto flush = [&] {
        if (columns.isEmpty())
            return;
        const QString key = indexKey(table, columns, descending);
        if (active)
            out.active.insert(key);
        else
            out.inactive.insert(key, name);
    };
    for (int r = 0; r < idx.rowCount(); ++r) {
        const QString rowName = idx.value(r, "NAME").toString();
        if (rowName != name) {
            flush();
            name = rowName;
            out.names.insert(name);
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
    return out;
}

// A trigger whose text was changed, or that was switched off or moved, is made anew: the
// journal is whole only with this program's triggers, all active.
std::vector<const JournalTrigger*> triggersToMake(UnitOfWork& uow) {
    QHash<QString, QVariantMap> present;
    const RowSet rows = uow.select(QLatin1String(kJournalTriggersSql));
    for (int r = 0; r < rows.rowCount(); ++r)
        present.insert(rows.value(r, "NAME").toString(), rows.rowMap(r));
    std::vector<const JournalTrigger*> out;
    for (const JournalTrigger& t : journalTriggers()) {
        const QVariantMap row = present.value(t.name);
        const bool same = !row.isEmpty() && row.value(QStringLiteral("INACTIVE")).toInt() == 0 &&
                          row.value(QStringLiteral("TBL")).toString() == t.table &&
                          row.value(QStringLiteral("SRC")).toString().trimmed() == t.body;
        if (!same)
            out.push_back(&t);
    }
    return out;
}

Findings inspect(fb::Attachment& att) {
    UnitOfWork uow(att, fb::TxMode::ReadOnly);
    refuseForeignTexts(uow);

    Findings f;
    for (const WideColumn& c : kWideColumns) {
        const QVariant width =
            uow.scalar(QLatin1String(kColumnWidthSql),
                       {{"TBL", QLatin1String(c.table)}, {"FLD", QLatin1String(c.column)}});
        if (!width.isNull() && width.toInt() < c.width)
            f.narrowColumns.push_back(&c);
    }
    // A table the file lacks altogether is made below as the script declares it, column and all.
    for (const AddedColumn& c : kAddedColumns)
        if (tableExists(uow, QLatin1String(c.table)) &&
            uow.scalar(QLatin1String(kColumnWidthSql),
                       {{"TBL", QLatin1String(c.table)}, {"FLD", QLatin1String(c.column)}})
                .isNull())
            f.missingColumns.push_back(&c);

    const IndexesPresent present = readIndexes(uow);
    f.indexNames = present.names;
    auto hasIndex = [&](const RequiredIndex& ri) {
        return present.active.contains(indexKey(ri.table, ri.columns, ri.descending));
    };
    for (const SessionTable& t : required().sessionTables) {
        const bool exists = tableExists(uow, t.name);
        if (t.keepsRows) {
            // Made when missing, or made anew when a creation cut short left it with doubled
            // pages before any row; an index it lacks is made below, like any other.
            const bool remade = exists && pagesDoubled(uow, t.name) && !holdsRows(uow, t.name);
            if (!exists || remade)
                f.sessionTables.push_back(&t);
            if (remade)
                f.remadeTables.insert(t.name);
            continue;
        }
        bool whole = exists && !pagesDoubled(uow, t.name);
        for (const RequiredIndex& ri : required().indexes)
            if (ri.table == t.name && !hasIndex(ri))
                whole = false;
        if (whole)
            continue;
        f.sessionTables.push_back(&t);
        if (exists)
            f.remadeTables.insert(t.name);
    }
    for (const RequiredIndex& ri : required().indexes) {
        const bool remade = std::any_of(f.sessionTables.begin(), f.sessionTables.end(),
                                        [&](const SessionTable* t) { return t->name == ri.table; });
        const QString inactive =
            present.inactive.value(indexKey(ri.table, ri.columns, ri.descending));
        if (remade) {
            f.indexNames.remove(ri.name);  // goes with its table
            f.missingIndexes.push_back(&ri);
        } else if (!hasIndex(ri) && !inactive.isEmpty()) {
            f.inactiveIndexes.push_back(inactive);
        } else if (!hasIndex(ri)) {
            f.missingIndexes.push_back(&ri);
        }
    }

    for (const NamedObject& o : required().objects)
        if (uow.scalar(QLatin1String(o.sequence ? kSequenceExistsSql : kExceptionExistsSql),
                       {{"NAME", o.name}})
                .toInt() == 0)
            f.missingObjects.push_back(&o);
    f.triggers = triggersToMake(uow);

    f.passwordColumn = !uow.scalar(QLatin1String(kColumnWidthSql),
                                   {{"TBL", QStringLiteral("USR")}, {"FLD", QStringLiteral("PS")}})
                            .isNull();
    if (f.passwordColumn)
        f.plainPasswords =
            uow.select(QLatin1String(kPlainPasswordsSql), {{"PREFIX", QLatin1String(kHashPrefix)}})
                .rowCount();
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

// One statement in a transaction of its own: the engine applies a definition only when it
// is committed, and a step committed is a step the next open need not do again.
void runCommitted(fb::Attachment& att, const QString& sql) {
    UnitOfWork uow(att);
    uow.exec(sql);
    uow.transaction().commit();
}

// Makes a table, dropping what a cut-off upgrade left of it (it holds no rows then); once more when
// the new table came out with doubled pages (the next one gets a relation number of its own).
void makeSessionTable(fb::Attachment& att, const SessionTable& t, bool exists) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (exists)
            runCommitted(att, QStringLiteral("drop table %1").arg(t.name));
        runCommitted(att, t.ddl);
        UnitOfWork uow(att, fb::TxMode::ReadOnly);
        exists = true;
        if (!pagesDoubled(uow, t.name))
            return;
    }
}

// A password as the earlier installation compared it: a CHAR column pads it with blanks,
// which the engine's comparison ignored and which are no part of what the person types.
QString storedPlainPassword(const QString& stored) {
    qsizetype end = stored.size();
    while (end > 0 && stored[end - 1] == u' ')
        --end;
    return stored.left(end);
}

// Each row is hashed and committed on its own, and changes only while it still holds the
// plain text read, so a copy that hashed it meanwhile is not overwritten.
int hashPlainPasswords(fb::Attachment& att, const std::function<void()>& stepDone) {
    RowSet plain;
    {
        UnitOfWork uow(att, fb::TxMode::ReadOnly);
        plain =
            uow.select(QLatin1String(kPlainPasswordsSql), {{"PREFIX", QLatin1String(kHashPrefix)}});
        uow.transaction().commit();
    }
    int hashed = 0;
    for (int r = 0; r < plain.rowCount(); ++r) {
        const QString stored = plain.value(r, "PS").toString();
        // Slow on purpose: outside the transaction.
        const QString hash = hashPassword(storedPlainPassword(stored));
        UnitOfWork uow(att);
        hashed +=
            uow.exec(QStringLiteral("update USR set PS = :HASH where KOD = :KOD and PS = :PLAIN"),
                     {{"HASH", hash}, {"KOD", plain.value(r, "KOD")}, {"PLAIN", stored}});
        uow.transaction().commit();
        stepDone();
    }
    return hashed;
}

void upgrade(fb::Attachment& att, Findings& f, SchemaUpgrade& done, Progress& progress) {
    int steps = 0;
    const int total = int(f.narrowColumns.size() + f.missingColumns.size() +
                          f.sessionTables.size() + f.inactiveIndexes.size() +
                          f.missingIndexes.size() + f.missingObjects.size() + f.triggers.size()) +
                      f.plainPasswords;
    progress.setTotal(total);
    const auto stepDone = [&] { progress.setDone(++steps); };

    for (const WideColumn* c : f.narrowColumns) {
        runCommitted(att, QStringLiteral("alter table %1 alter %2 type varchar(%3) character set "
                                         "WIN1251")
                              .arg(QLatin1String(c->table), QLatin1String(c->column))
                              .arg(c->width));
        done.widenedColumns << QStringLiteral("%1.%2").arg(QLatin1String(c->table),
                                                           QLatin1String(c->column));
        stepDone();
    }
    done.passwordWidened = done.widenedColumns.contains(QStringLiteral("USR.PS"));
    for (const AddedColumn* c : f.missingColumns) {
        runCommitted(att, QStringLiteral("alter table %1 add %2 %3")
                              .arg(QLatin1String(c->table), QLatin1String(c->column),
                                   QLatin1String(c->type)));
        done.addedColumns << QStringLiteral("%1.%2").arg(QLatin1String(c->table),
                                                         QLatin1String(c->column));
        stepDone();
    }
    for (const SessionTable* t : f.sessionTables) {
        makeSessionTable(att, *t, f.remadeTables.contains(t->name));
        done.createdTables << t->name;
        stepDone();
    }
    for (const QString& name : f.inactiveIndexes) {
        runCommitted(att, QStringLiteral("alter index %1 active").arg(name));
        done.createdIndexes << name;
        stepDone();
    }
    for (const RequiredIndex* ri : f.missingIndexes) {
        const QString name = freeIndexName(ri->name, f.indexNames);
        runCommitted(att, QStringLiteral("create %1index %2 on %3 (%4)")
                              .arg(ri->descending ? QStringLiteral("descending ") : QString(), name,
                                   ri->table, ri->columns));
        done.createdIndexes << name;
        stepDone();
    }
    if (f.plainPasswords > 0)
        done.passwordsHashed = hashPlainPasswords(att, stepDone);
    // The journal last: its triggers need its table and sequence, and a password hashed
    // above is no change a person made.
    for (const NamedObject* o : f.missingObjects) {
        runCommitted(att, o->ddl);
        done.createdObjects << o->name;
        stepDone();
    }
    for (const JournalTrigger* t : f.triggers) {
        // As it stands: its body names variables as ":G", which a statement with
        // parameters would take for its own.
        att.executeImmediate(t->ddl());
        done.createdTriggers << t->name;
        stepDone();
    }
}

}  // namespace

SchemaUpgrade upgradeSchema(fb::Attachment& att, Progress& progress) {
    Findings f = inspect(att);
    // A workplace of a server reads and writes rows only: the server's administrator
    // upgrades the file, so say what to run there rather than fail at the first step.
    const QString server = fb::serverOf(att.databaseName());
    if (!f.nothingToDo() && !server.isEmpty() && !att.userIsAdministrator())
        throw fb::DbError(
            fb::ErrorKind::ConnectFailed,
            QString::fromUtf8(kUpgradeOnServerMessage).arg(fb::fileOf(att.databaseName())));
    SchemaUpgrade done;
    try {
        upgrade(att, f, done, progress);
        // What the upgrade made on a server's file is the workplaces' to use as well.
        if (!done.changedNothing() && !server.isEmpty())
            grantProgramUser(att);
    } catch (const fb::DbError& e) {
        throw fb::DbError(e.kind(), QString::fromUtf8(kUpgradeFailedMessage) + e.message(),
                          e.codes());
    }
    return done;
}

SchemaUpgrade upgradeSchema(fb::Attachment& att) {
    NoProgress none;
    return upgradeSchema(att, none);
}
