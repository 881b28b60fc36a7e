/*
 * Builds the grid of the change journal on RowSetModel and adds tooltips over the loaded rows. The
 * "Изменения" cell shows its lines flattened onto one line, while the tooltip and changesAt return
 * the stored text with one line per column. The tooltip of "Пользователь" names DB_USER. The model
 * reads WHAT, LINES and DB_USER, which only the row set of loadChangeJournal provides.
 */
#include "admin/change_journal_model.h"

#include <QDateTime>
#include "admin/change_journal_query.h"

namespace {

// Joins the lines with "; ", so "Сумма: 1 → 2\nДлина: — → 5" shows as "Сумма: 1 → 2; Длина: — → 5"
// in the cell.
QString oneLine(const QVariant& lines) {
    return lines.toString().replace(QLatin1Char('\n'), QStringLiteral("; "));
}

}  // namespace

QString journalMomentText(const QVariant& moment) {
    return moment.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

ChangeJournalModel::ChangeJournalModel(QObject* parent)
    : RowSetModel(
          {
              {QStringLiteral("MOMENT"),
               QStringLiteral("Время"),
               Qt::AlignCenter,
               {},
               journalMomentText},
              {QStringLiteral("PROG_USER"), QStringLiteral("Пользователь")},
              {QStringLiteral("WORKPLACE"), QStringLiteral("Рабочее место")},
              {QStringLiteral("NUMGAR"), QStringLiteral("Гараж"), Qt::AlignCenter},
              {QLatin1String(kJournalWhatColumn), QStringLiteral("Что")},
              {QLatin1String(kJournalLinesColumn),
               QStringLiteral("Изменения"),
               Qt::AlignLeft | Qt::AlignVCenter,
               {},
               oneLine},
          },
          parent) {}

QVariant ChangeJournalModel::data(const QModelIndex& index, int role) const {
    // Only tooltips of existing rows are handled here; every other role, and any index past the
    // rows, goes to RowSetModel unchanged.
    if (role != Qt::ToolTipRole || !index.isValid() || index.row() >= rowSet().rowCount())
        return RowSetModel::data(index, role);
    if (index.column() == Changes)
        return changesAt(index.row());
    if (index.column() == User) {
        // DB_USER is not a grid column but is read from the row set; an empty value gives no
        // tooltip, and neither do the columns handled by neither branch.
        const QString dbUser = rowSet().value(index.row(), QStringLiteral("DB_USER")).toString();
        if (!dbUser.isEmpty())
            return QStringLiteral("Пользователь базы данных: ") + dbUser;
    }
    return QVariant();
}

QVariant ChangeJournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QVariant();
    return RowSetModel::headerData(section, orientation, role);
}

QString ChangeJournalModel::changesAt(int row) const {
    if (row < 0 || row >= rowSet().rowCount())
        return {};
    return rowSet().value(row, QLatin1String(kJournalLinesColumn)).toString();
}

QVector<int> ChangeJournalModel::defaultWidths() {
    // One width per column, in the order of the Column enum.
    return {130, 150, 120, 60, 150, 420};
}
