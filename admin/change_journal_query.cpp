/*
 * Turns a ChangeJournalFilter into a parameterised select on ZHURNAL, runs it, and adds two text
 * columns to every row: WHAT and LINES, built from TABLE_NAME, KIND and CHANGES. The same file
 * lists the journal's users for the user filter and checks whether the garage of an entry still
 * exists. Each function that reads the database first calls checkJournalRight and returns its
 * refusal before any query. Database errors come back through guarded as a failed Result.
 */
#include "admin/change_journal_query.h"

#include <algorithm>
#include "admin/change_journal_texts.h"
#include "core/guarded.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/collation.h"
#include "data/tdm.h"
#include "data/text_param.h"

namespace {

// Bound as WIN1251 text; a text the columns cannot hold matches nothing.
void appendText(ChangeJournalSql& sql, const QString& match, const char* name,
                const QString& value) {
    // A value that fails fitsWin1251Columns adds " and 1=0", so the query still runs but returns
    // no rows, and no text the column cannot store is ever bound.
    if (!fitsWin1251Columns(value)) {
        sql.text += QStringLiteral(" and 1=0");
        return;
    }
    // match carries %1 where win1251Param's placeholder goes, and the value is bound under the
    // same name.
    sql.text += QStringLiteral(" and ") + match.arg(win1251Param(QLatin1String(name)));
    sql.params.insert(QLatin1String(name), value);
}

}  // namespace

ChangeJournalFilter defaultJournalFilter(const QDate& today) {
    ChangeJournalFilter filter;
    filter.period = monthPeriod(today);
    return filter;
}

ChangeJournalSql changeJournalSql(const ChangeJournalFilter& f) {
    ChangeJournalSql sql;
    sql.text = QStringLiteral(
        "select KOD, MOMENT, PROG_USER, DB_USER, WORKPLACE, TABLE_NAME, ROW_KOD, KOD_GAR, NUMGAR, "
        "KIND, CHANGES from ZHURNAL where MOMENT>=:D1 and MOMENT<:D2");
    sql.params.insert(QStringLiteral("D1"), f.period.d1());
    // MOMENT<:D2 makes the period half-open, so d2 itself is excluded.
    sql.params.insert(QStringLiteral("D2"), f.period.d2());
    if (f.user)
        appendText(sql, QStringLiteral("PROG_USER=%1"), "PROG_USER", *f.user);
    const QString numGar = f.numGar.trimmed();
    // The column (in SQL) and the typed number (in code) pass through the same folding, so the two
    // compare in the same form; a number of blanks only adds no condition.
    if (!numGar.isEmpty())
        appendText(sql, searchFoldedSql(QStringLiteral("NUMGAR")) + QStringLiteral("=%1"), "NUMGAR",
                   searchFolded(numGar));
    // Zero is the "any kind" value, so it adds no condition.
    if (f.kind != 0) {
        sql.text += QStringLiteral(" and KIND=:KIND");
        sql.params.insert(QStringLiteral("KIND"), f.kind);
    }
    if (!f.table.isEmpty())
        appendText(sql, QStringLiteral("TABLE_NAME=%1"), "TABLE_NAME", f.table);
    // Entries of one moment (a command that changed several rows) stay in their order.
    sql.text += QStringLiteral(" order by MOMENT desc, KOD desc");
    return sql;
}

Outcome checkJournalRight(const Session& session) {
    return checkRight(session.prv, Right::SP, editLevel(Right::SP));
}

Result<RowSet> loadChangeJournal(Session& session, const ChangeJournalFilter& filter) {
    const Outcome refused = checkJournalRight(session);
    if (refused.hasMessage())
        return Result<RowSet>::failed(refused);
    const ChangeJournalSql sql = changeJournalSql(filter);
    Result<RowSet> rows = guarded([&] { return session.tdm.select(sql.text, sql.params); });
    if (!rows)
        return rows;
    RowSet& set = *rows;
    const QString what = QLatin1String(kJournalWhatColumn);
    const QString lines = QLatin1String(kJournalLinesColumn);
    // The two columns are added after the select and filled row by row below.
    set.addColumn(what, QMetaType(QMetaType::QString));
    set.addColumn(lines, QMetaType(QMetaType::QString));
    // Column indexes are looked up once, outside the loop.
    const int table = set.columnIndex(QStringLiteral("TABLE_NAME"));
    const int kind = set.columnIndex(QStringLiteral("KIND"));
    const int changes = set.columnIndex(QStringLiteral("CHANGES"));
    for (int r = 0; r < set.rowCount(); ++r) {
        const QString name = set.value(r, table).toString();
        const int k = set.value(r, kind).toInt();
        const QString text = set.value(r, changes).toString();
        set.setValue(r, what, journalWhatText(name, k));
        // The "\n" joins are what the model's oneLine and changesAt split on.
        set.setValue(r, lines, journalChangeLines(name, k, text).join(QLatin1Char('\n')));
    }
    return rows;
}

Result<QStringList> changeJournalUsers(Session& session) {
    const Outcome refused = checkJournalRight(session);
    if (refused.hasMessage())
        return Result<QStringList>::failed(refused);
    return guarded([&] {
        const RowSet rows = session.tdm.select(
            QStringLiteral("select distinct PROG_USER from ZHURNAL where PROG_USER is not null"));
        QStringList users;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString name = rows.value(r, 0).toString();
            // The SQL already drops nulls; empty names are dropped here as well.
            if (!name.isEmpty())
                users << name;
        }
        // Names that compareTexts ranks as equal keep the order the database returned them in.
        std::stable_sort(users.begin(), users.end(),
                         [](const QString& a, const QString& b) { return compareTexts(a, b) < 0; });
        return users;
    });
}

std::optional<int> journalGarageKey(const QVariant& kodGar) {
    // A cash operation without a garage is written with -1.
    if (kodGar.isNull() || kodGar.toInt() <= 0)
        return std::nullopt;
    return kodGar.toInt();
}

Outcome checkJournalGarage(Session& session, int kodGar) {
    const Outcome refused = checkJournalRight(session);
    if (refused.hasMessage())
        return refused;
    // The scalar comes back null when no GAR row has the key; that becomes an information message,
    // not an error.
    Result<QVariant> found = guarded([&] {
        return session.tdm.scalar(QStringLiteral("select KOD from GAR where KOD=:KOD"),
                                  {{QStringLiteral("KOD"), kodGar}});
    });
    if (!found)
        return found.outcome;
    if (found->isNull())
        return Outcome::information(QString::fromUtf8(kJournalGarageGoneMessage));
    return Outcome::ok();
}
