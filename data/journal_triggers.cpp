#include "data/journal_triggers.h"

#include "data/fb/attachment.h"
#include "data/schema_text.h"
#include "data/unit_of_work.h"

#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

namespace {

// Separators inside CHANGES: unit (between a column's name, old and new value) and record
// (after each column). Neither is typed into any field.
const QString kUs = QStringLiteral("ascii_char(31)");
const QString kRs = QStringLiteral("ascii_char(30)");

// The column that names a row's garage: the garage's own key, the KOD_GAR of its rows, none
// for the one-row and user tables.
QString garageColumn(const QString& table, const QStringList& columns) {
    if (table == QLatin1String("GAR"))
        return QStringLiteral("KOD");
    return columns.contains(QLatin1String("KOD_GAR")) ? QStringLiteral("KOD_GAR") : QString();
}

struct Column {
    QString name;
    int textWidth = 0;  // the longest text the engine makes of a value
};

// The longest text of a value of a declared type: a text column's width; a number, a date.
int textWidthOf(const QString& type) {
    static const QRegularExpression varchar(QStringLiteral(R"(^varchar\((\d+)\))"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = varchar.match(type); m.hasMatch())
        return m.captured(1).toInt();
    if (type.startsWith(QLatin1String("timestamp"), Qt::CaseInsensitive))
        return 24;  // 2026-12-14 02:03:51.4840
    return 23;      // -1.234567890123457e+308; every integer is shorter
}

// The columns of the script's "create table" of table, in their order.
std::vector<Column> columnsOf(const QString& table) {
    const QRegularExpression head(QStringLiteral(R"(^create\s+table\s+%1\s*\()").arg(table),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression column(QStringLiteral(R"(^\s*(\w+)\s+((?!key\b)\w.*)$)"));
    for (const QString& sql : schemaStatements()) {
        if (!head.match(sql).hasMatch())
            continue;
        std::vector<Column> out;
        for (const QString& line : sql.mid(sql.indexOf(u'(') + 1).split(u'\n')) {
            const QRegularExpressionMatch m = column.match(line);
            if (m.hasMatch() &&
                m.captured(1).compare(QLatin1String("constraint"), Qt::CaseInsensitive) != 0)
                out.push_back({m.captured(1).toUpper(), textWidthOf(m.captured(2))});
        }
        return out;
    }
    throw std::runtime_error(
        QStringLiteral("The schema declares no table %1.").arg(table).toStdString());
}

// "C = C || 'NAME' || US || old || US || new || RS;" with a null as an empty text.
QString record(const QString& column, const QString& oldValue, const QString& newValue) {
    auto text = [](const QString& v) {
        return v.isEmpty() ? QStringLiteral("''") : QStringLiteral("coalesce(%1 || '', '')").arg(v);
    };
    return QStringLiteral("C = C || '%1' || %2 || %3 || %2 || %4 || %5;")
        .arg(column, kUs, text(oldValue), text(newValue), kRs);
}

// What every entry is written with besides its table, row, garage, kind and changes. The key:
// the transaction's number and the entry's place in it (a sequence would be one page more
// for every commit to write).
QString insertEntry(const QString& table, const QString& row, const QString& garage,
                    const QString& number, const QString& kind, const QString& changes) {
    return QStringLiteral(
               "  W = coalesce(rdb$get_context('SYSTEM', 'CLIENT_HOST'), "
               "rdb$get_context('SYSTEM', 'CLIENT_ADDRESS'));\n"
               "  P = rdb$get_context('USER_SESSION', '%1');\n"
               "  if (P is not null) then W = iif(W is null, P, W || ' / ' || P);\n"
               "  N = cast(coalesce(rdb$get_context('USER_TRANSACTION', 'KORVEL_ENTRY'), '0') "
               "as integer) + 1;\n"
               "  rdb$set_context('USER_TRANSACTION', 'KORVEL_ENTRY', N);\n"
               "  insert into ZHURNAL (KOD, MOMENT, PROG_USER, DB_USER, WORKPLACE, TABLE_NAME, "
               "ROW_KOD, KOD_GAR, NUMGAR, KIND, CHANGES)\n"
               "  values (current_transaction * 1000000 + :N, current_timestamp, "
               "coalesce(rdb$get_context('USER_SESSION', '%2'), '%3'), current_user, :W, '%4', "
               "%5, %6, %7, %8, %9);\n")
        .arg(QLatin1String(kJournalWorkplaceVariable), QLatin1String(kJournalUserVariable),
             QString::fromUtf8(kJournalOutsideProgram), table, row, garage, number, kind, changes);
}

const char kDeclarations[] =
    "declare C varchar(8000) character set WIN1251 = '';\n"
    "declare K smallint;\n"
    "declare G integer;\n"
    "declare NG varchar(10) character set WIN1251;\n"
    "declare W varchar(255) character set WIN1251;\n"
    "declare P varchar(200) character set WIN1251;\n"
    "declare N integer;\n";

QString counterName(const QString& table) {
    return QStringLiteral("KORVEL_DELETED_") + table;
}

JournalTrigger tableTrigger(const QString& table) {
    const std::vector<Column> columns = columnsOf(table);
    QStringList names;
    int longest = 0;  // every column changed, its longest values
    for (const Column& c : columns) {
        names << c.name;
        longest += int(c.name.size()) + 3 + 2 * c.textWidth;
    }
    const QString garage = garageColumn(table, names);
    QString inserted, updated, deleted;
    for (const QString& c : names) {
        // A password, or its hash, never goes into the journal: only that it changed.
        if (table == QLatin1String("USR") && c == QLatin1String("PS")) {
            updated += QStringLiteral("    if (new.PS is distinct from old.PS) then %1\n")
                           .arg(record(c, QString(), QString()));
            continue;
        }
        inserted += QStringLiteral("    if (new.%1 is not null) then %2\n")
                        .arg(c, record(c, QString(), QStringLiteral("new.") + c));
        updated += QStringLiteral("    if (new.%1 is distinct from old.%1) then %2\n")
                       .arg(c, record(c, QStringLiteral("old.") + c, QStringLiteral("new.") + c));
        deleted += QStringLiteral("    if (old.%1 is not null) then %2\n")
                       .arg(c, record(c, QStringLiteral("old.") + c, QString()));
    }
    QString body =
        QStringLiteral("as\n") + QLatin1String(kDeclarations) + QStringLiteral("begin\n");
    body += QStringLiteral("  if (inserting) then begin\n    K = 1;\n") + inserted +
            QStringLiteral("  end else if (updating) then begin\n    K = 2;\n") + updated +
            // An update that wrote the values the row had changes nothing worth an entry.
            QStringLiteral("    if (C = '') then exit;\n") +
            QStringLiteral("  end else begin\n    K = 3;\n") +
            QStringLiteral(
                "    if (rdb$get_context('USER_TRANSACTION', '%1') is not null) then begin\n"
                "      rdb$set_context('USER_TRANSACTION', '%2', "
                "cast(coalesce(rdb$get_context('USER_TRANSACTION', '%2'), '0') as integer) + 1);\n"
                "      exit;\n"
                "    end\n")
                .arg(QLatin1String(kJournalSummaryVariable), counterName(table)) +
            deleted + QStringLiteral("  end\n");
    if (!garage.isEmpty()) {
        body += QStringLiteral("  G = coalesce(new.%1, old.%1);\n").arg(garage);
        if (table == QLatin1String("GAR"))
            body += QStringLiteral("  NG = coalesce(new.NUMGAR, old.NUMGAR);\n");
        else
            // A cash operation without a garage has -1.
            body += QStringLiteral(
                "  if (G < 0) then G = null;\n"
                "  if (G is not null) then "
                "select NUMGAR from GAR where KOD = :G into :NG;\n");
    }
    body += insertEntry(table, QStringLiteral("coalesce(new.KOD, old.KOD)"), QStringLiteral(":G"),
                        QStringLiteral(":NG"), QStringLiteral(":K"),
                        QStringLiteral("left(:C, %1)").arg(kJournalChangesWidth));
    body += QStringLiteral("end");
    const QString name = QStringLiteral("JRN_") + table;
    return {name, table,
            QStringLiteral("create or alter trigger %1 for %2 active after insert or update or "
                           "delete position 100")
                .arg(name, table),
            body, longest};
}

// Writes the counts of a command that removed whole tables, one entry per table.
JournalTrigger commitTrigger() {
    QString body = QStringLiteral("as\n") + QLatin1String(kDeclarations) +
                   QStringLiteral(
                       "begin\n"
                       "  if (rdb$get_context('USER_TRANSACTION', '%1') is null) then "
                       "exit;\n")
                       .arg(QLatin1String(kJournalSummaryVariable));
    for (const QString& table : journaledTables()) {
        body += QStringLiteral(
                    "  C = rdb$get_context('USER_TRANSACTION', '%1');\n"
                    "  if (C is not null) then begin\n"
                    "    C = '*ROWS' || %2 || %2 || C || %3;\n")
                    .arg(counterName(table), kUs, kRs);
        body += insertEntry(table, QStringLiteral("null"), QStringLiteral("null"),
                            QStringLiteral("null"), QStringLiteral("4"), QStringLiteral(":C"))
                    .replace(QLatin1String("\n  "), QLatin1String("\n    "))
                    .prepend(QLatin1String("  "));
        body += QStringLiteral("  end\n");
    }
    body += QStringLiteral("end");
    return {QStringLiteral("JRN_COMMIT"), QString(),
            QStringLiteral("create or alter trigger JRN_COMMIT active on transaction commit "
                           "position 100"),
            body};
}

// Entries are never changed or removed, by the program or any other client.
JournalTrigger readOnlyTrigger() {
    return {QStringLiteral("JRN_ZHURNAL_READ_ONLY"), QStringLiteral("ZHURNAL"),
            QStringLiteral("create or alter trigger JRN_ZHURNAL_READ_ONLY for ZHURNAL active "
                           "before update or delete position 0"),
            QStringLiteral("as\nbegin\n  exception ZHURNAL_READ_ONLY;\nend")};
}

std::vector<JournalTrigger> makeTriggers() {
    std::vector<JournalTrigger> out;
    for (const QString& table : journaledTables())
        out.push_back(tableTrigger(table));
    out.push_back(commitTrigger());
    out.push_back(readOnlyTrigger());
    return out;
}

}  // namespace

const std::vector<QString>& journaledTables() {
    static const std::vector<QString> tables = {
        QStringLiteral("GAR"),         QStringLiteral("VLAD"),    QStringLiteral("PROP"),
        QStringLiteral("AVTO"),        QStringLiteral("NACHISL"), QStringLiteral("PLATEZ"),
        QStringLiteral("NACHISL_RES"), QStringLiteral("SPRCEN"),  QStringLiteral("SETT"),
        QStringLiteral("USR")};
    return tables;
}

const std::vector<JournalTrigger>& journalTriggers() {
    static const std::vector<JournalTrigger> triggers = makeTriggers();
    return triggers;
}

void setJournalVariable(UnitOfWork& uow, const char* nameSpace, const char* name,
                        const QString& value) {
    // The namespace is one of the engine's own words, never typed text.
    uow.select(QStringLiteral("select rdb$set_context('%1', :NAME, :VAL) from rdb$database")
                   .arg(QLatin1String(nameSpace)),
               {{QStringLiteral("NAME"), QLatin1String(name)},
                {QStringLiteral("VAL"), value.isEmpty() ? QVariant() : QVariant(value)}});
}

void journalDeletionsAsCounts(UnitOfWork& uow) {
    setJournalVariable(uow, "USER_TRANSACTION", kJournalSummaryVariable, QStringLiteral("1"));
}

void switchJournalTriggers(fb::Attachment& att, bool active) {
    for (const JournalTrigger& t : journalTriggers())
        if (!t.table.isEmpty() && t.table != QLatin1String("ZHURNAL"))
            att.executeImmediate(
                QStringLiteral("alter trigger %1 %2")
                    .arg(t.name, active ? QStringLiteral("active") : QStringLiteral("inactive")));
}
