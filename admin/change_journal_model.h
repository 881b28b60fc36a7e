#pragma once
#include <QVector>
#include "data/row_set_model.h"

// The grid of the window "Журнал изменений" over the rows of loadChangeJournal: "Время",
// "Пользователь", "Рабочее место", "Гараж", "Что", "Изменения". The changes read on one
// line in the grid; their tooltip holds them one line per column, and the user's names the
// database user the change was made as.
class ChangeJournalModel : public RowSetModel {
    Q_OBJECT
  public:
    enum Column { Moment, User, Workplace, Garage, What, Changes, ColumnCount };

    explicit ChangeJournalModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // No numbers on the narrow indicator column at the left.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The changes of a row one line per column; empty past the rows.
    QString changesAt(int row) const;

    static QVector<int> defaultWidths();
};

// "14.12.2026 02:03:51"
QString journalMomentText(const QVariant& moment);
