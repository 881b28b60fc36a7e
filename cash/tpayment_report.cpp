/*
 * Shows the payment report dialog: a period box with a refresh button, a three-column table of
 * payment type, count and sum, and a total in the dialog's own status bar. compute reads the
 * pickers' dates, calls paymentReport and refills the table and the total. The constructor sets
 * the current month of the session clock and computes once. setPeriod only moves the pickers, so a
 * caller must call compute after it.
 */
#include "cash/tpayment_report.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include "cash/cash_commands.h"
#include "core/clock.h"
#include "core/journal_period.h"
#include "core/session.h"
#include "data/formatting.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/icon_button.h"
#include "ui/period_box.h"
#include "ui/plain_inputs.h"
#include "ui/wait.h"

namespace {

// A read-only cell: enabled and selectable but with no edit flag, and vertically centred whatever
// its horizontal alignment.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

TPaymentReport::TPaymentReport(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TPaymentReport"));
    setWindowTitle(QStringLiteral("Отчёт по отплате"));

    const PeriodBox periodParts = periodBox();
    QGroupBox* period = periodParts.frame;
    QHBoxLayout* pl = periodParts.row;
    from_ = periodParts.from;
    to_ = periodParts.to;
    QToolButton* refresh = iconButton(QStringLiteral("btnRefresh"), QStringLiteral("view-refresh"),
                                      QStringLiteral("Обновить данные"));
    pl->addWidget(refresh);
    pl->addStretch(1);
    connect(refresh, &QToolButton::clicked, this, &TPaymentReport::compute);

    table_ = new QTableWidget(0, 3);
    table_->setObjectName(QStringLiteral("reportGrid"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Вид платежа"), QStringLiteral("Кол-во"), QStringLiteral("Сумма")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    // The type column takes whatever space the fixed count and sum columns leave.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->setColumnWidth(1, 70);
    table_->setColumnWidth(2, 110);

    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    // Replaced by the report's own totalText after each successful compute.
    total_ = new QLabel(QStringLiteral("Итоговая сумма: 0"));
    total_->setObjectName(QStringLiteral("lblTotal"));
    status->addWidget(total_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(period);
    layout->addWidget(table_, 1);
    layout->addWidget(status);
    resize(460, 330);

    // monthPeriod gives the bounds of the month that holds today on the session's clock.
    const JournalPeriod month = monthPeriod(session_.clock.today());
    setPeriod(month.from, month.to);
    compute();
}

void TPaymentReport::setPeriod(const QDate& from, const QDate& to) {
    from_->setDate(from);
    to_->setDate(to);
}

QString TPaymentReport::totalText() const {
    return total_->text();
}

void TPaymentReport::compute() {
    const Result<PaymentReport> report = [&] {
        const WaitCursor wait;
        return paymentReport(session_, JournalPeriod{from_->date(), to_->date()});
    }();
    // A failure is reported and leaves the previous table and total.
    if (!report) {
        report.outcome.report(session_.prompter);
        return;
    }
    // The row count is set first so each setItem lands in an existing row; sums go in as grouped
    // money text, aligned right.
    table_->setRowCount(int(report->rows.size()));
    for (int r = 0; r < int(report->rows.size()); ++r) {
        const PaymentReportRow& row = report->rows[r];
        table_->setItem(r, 0, cell(row.title, Qt::AlignLeft));
        table_->setItem(r, 1, cell(QString::number(row.count), Qt::AlignCenter));
        table_->setItem(r, 2, cell(groupedMoneyText(row.sum), Qt::AlignRight));
    }
    total_->setText(report->totalText());
}
