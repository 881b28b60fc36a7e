#pragma once
#include <QDialog>
#include <QList>
#include <optional>
#include "overview/overview_report.h"

class DateBox;
class QChartView;
class QCheckBox;
class QLabel;
class QPrinter;
class QTableWidget;
class RowSetModel;
class ToneGrid;
struct Session;

// "Сводка": what the cooperative is owed and what came in, for the board. The months and
// the services are chosen at the top, "Обновить" reads everything again; the totals per
// service and the largest debtors on the left, the payments and the dues debt as charts on
// the right. A double click or Enter on a debtor asks for his garage's card. "Сохранить"
// writes the tables as a sheet and the charts as pictures; "Печать" puts it all on one page.
class TOverview : public QDialog {
    Q_OBJECT
  public:
    explicit TOverview(Session& session, QWidget* parent = nullptr);

    // The choice as it opens (the last twelve months, the services switched on) and the
    // overview read; false, shown, when refused or when the database failed.
    bool load();
    int exec() override;

    bool refresh();     // "Обновить": the overview of the choice shown
    void openGarage();  // double click, Enter on a debtor
    void save();        // "Сохранить"
    void print();       // "Печать": the print dialog, then the page
    bool printTo(QPrinter& printer);

    OverviewChoice choice() const;
    void setChoice(const OverviewChoice& choice);
    const std::optional<OverviewReport>& report() const { return report_; }
    ToneGrid* debtorsGrid() const { return debtors_; }
    QTableWidget* totalsTable() const { return totals_; }

  signals:
    // The card of garage kod, to be opened the way the register opens it.
    void garageCardRequested(int kod);

  private:
    QWidget* buildChoice();
    void showReport();

    Session& session_;
    DateBox* from_ = nullptr;
    DateBox* to_ = nullptr;
    QList<QCheckBox*> services_;
    QTableWidget* totals_ = nullptr;
    RowSetModel* debtorsModel_ = nullptr;
    ToneGrid* debtors_ = nullptr;
    QChartView* payments_ = nullptr;
    QChartView* debt_ = nullptr;
    QLabel* made_ = nullptr;
    std::optional<OverviewReport> report_;
};
