#pragma once
#include <QDialog>

class DateBox;
class QLabel;
class QTableWidget;
struct Session;

// "Отчёт по оплате": the count and sum of the payments of each operation type over a
// period ("с" to "по", both days whole), and their total. Reads only.
class TPaymentReport : public QDialog {
    Q_OBJECT
  public:
    // Opens on the current month of the session's clock, already computed.
    explicit TPaymentReport(Session& session, QWidget* parent = nullptr);

    void setPeriod(const QDate& from, const QDate& to);
    void compute();  // the refresh button

    QTableWidget* table() const { return table_; }
    QString totalText() const;

  private:
    Session& session_;
    DateBox* from_ = nullptr;
    DateBox* to_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* total_ = nullptr;
};
