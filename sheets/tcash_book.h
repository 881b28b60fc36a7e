#pragma once
#include <QDialog>
#include "cash/cash_book.h"

class DateBox;
class QLabel;
class QTableWidget;
struct Session;

// "Кассовая книга": the cash book of a period ("с" to "по", both days whole; today when it
// opens) as day blocks in a grid, read again whenever a date changes. "Сохранить" writes
// the book shown as a sheet into the export folder.
class TCashBook : public QDialog {
    Q_OBJECT
  public:
    explicit TCashBook(Session& session, QWidget* parent = nullptr);

    void setPeriod(const QDate& from, const QDate& to);
    void compute();  // the refresh button
    void save();     // "Сохранить"

    const CashBook& book() const { return book_; }
    QTableWidget* table() const { return table_; }
    QString summaryText() const;

  private:
    void fill(const CashBook& book);

    Session& session_;
    CashBook book_;
    DateBox* from_ = nullptr;
    DateBox* to_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* summary_ = nullptr;
};
