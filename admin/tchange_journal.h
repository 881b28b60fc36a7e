#pragma once
#include <QDialog>
#include <optional>
#include "admin/change_journal_query.h"

class ChangeJournalModel;
class RowSet;
class DateBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ToneGrid;
struct Session;

// "Журнал изменений": who changed what and when, as the database recorded it. Filters at
// the top ("Обновить" reads them; Enter in a filter too), the entries newest first, the
// changes of the focused entry in full below. A double click or Enter on an entry with a
// garage asks for that garage's card; "Экспорт" asks for the entries shown as a sheet (the
// sheets layer writes it). Nothing here changes an entry.
class TChangeJournal : public QDialog {
    Q_OBJECT
  public:
    explicit TChangeJournal(Session& session, QWidget* parent = nullptr);

    // The filters as they open (this month, the rest "Все"), the users to choose from and
    // the entries read; false, shown, when refused or when the database failed.
    bool load();
    int exec() override;

    bool refresh();      // "Обновить": the entries of the filters shown
    void openGarage();   // double click, Enter
    void exportShown();  // "Экспорт"

    ChangeJournalFilter filter() const;
    ToneGrid* grid() const { return grid_; }
    ChangeJournalModel* model() const { return model_; }

  signals:
    // The card of garage kod, to be opened the way the register opens it.
    void garageCardRequested(int kod);
    // "Экспорт": the entries shown and the period they were read for.
    void exportRequested(const RowSet& rows, const JournalPeriod& period);

  private:
    QWidget* buildFilters();
    void fillUsers(const QStringList& users);
    void showChanges();

    Session& session_;
    ChangeJournalModel* model_ = nullptr;
    ToneGrid* grid_ = nullptr;
    DateBox* from_ = nullptr;
    DateBox* to_ = nullptr;
    QComboBox* user_ = nullptr;
    QLineEdit* numGar_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* table_ = nullptr;
    QPlainTextEdit* changes_ = nullptr;
    QLabel* count_ = nullptr;
    JournalPeriod shownPeriod_;
};
