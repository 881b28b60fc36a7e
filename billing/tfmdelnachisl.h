#pragma once
#include <QDialog>
#include "billing/charge_deletion.h"

class QComboBox;
class RowSetModel;
class ToneGrid;

// "Удаление начиcления": the dues charges of every garage, narrowed to a year of the due date
// and a purpose, and the deletion of the selected ones with their payments. Made once and
// shown again on every use, so the list keeps the last search.
class TfmDelNachisl : public QDialog {
    Q_OBJECT
  public:
    explicit TfmDelNachisl(Session& session, QWidget* parent = nullptr);

    // "Найти" and "Удалить".
    void search();
    void deleteSelected();

    QComboBox* year() const { return year_; }
    QComboBox* purpose() const { return purpose_; }
    ToneGrid* list() const { return list_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Fills the list by a search; false (the message shown) when it failed.
    bool runSearch(const ChargeSearch& search);

    Session& session_;
    ChargeSearch inForce_;  // what the list shows: a deletion re-reads it
    QComboBox* year_ = nullptr;
    QComboBox* purpose_ = nullptr;
    ToneGrid* list_ = nullptr;
    RowSetModel* model_ = nullptr;
};
