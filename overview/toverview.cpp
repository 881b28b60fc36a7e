/*
 * A dialog for the overview: the period and service choice at the top, the totals table and
 * largest debtors on the left, and the payments and dues-debt charts on the right. exec loads the
 * default choice and does not open if that first read fails. refresh reads a report for the
 * current choice, keeps it in report_, and redraws every part from it through showReport. Saving,
 * printing and opening a debtor's card all use the kept report_, so they act on the figures last
 * shown. Opening a card reads the figures again afterwards.
 */
#include "overview/toverview.h"

#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include "core/clock.h"
#include "core/session.h"
#include "data/formatting.h"
#include "data/row_set_model.h"
#include "data/tdm.h"
#include "overview/overview_charts.h"
#include "overview/overview_page.h"
#include "overview/overview_sheet.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/dialog_buttons.h"
#include "ui/icon_button.h"
#include "ui/period_box.h"
#include "ui/screen_fit.h"
#include "ui/tone_grid.h"
#include "ui/wait.h"

namespace {

const char kHint[] = "Двойной клик по должнику - карточка гаража";
// The size at which the charts are drawn for the pictures saved with the sheet, whatever the
// window's size.
constexpr QSize kPictureSize(1600, 900);

// The captions come from overviewDebtorsHeaders, so the grid matches the sheet. KOD is not a
// column but stays in the row set for opening a card. DEBT is shown through groupedMoneyText.
QVector<RowSetModel::Column> debtorColumns() {
    const QStringList h = overviewDebtorsHeaders();
    return {
        {QStringLiteral("NUMGAR"), h[0], Qt::AlignCenter},
        {QStringLiteral("FIO"), h[1]},
        {QStringLiteral("TEL"), h[2]},
        {QStringLiteral("DEBT"), h[3], Qt::AlignRight | Qt::AlignVCenter, {}, groupedMoneyText}};
}

QChartView* chartView(const char* objectName, const char* name) {
    auto* view = new QChartView;
    view->setObjectName(QLatin1String(objectName));
    view->setAccessibleName(QString::fromUtf8(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 220);
    view->setFocusPolicy(Qt::NoFocus);  // a picture: Tab goes from the tables to the buttons
    return view;
}

// The items can be selected but not edited; the font is set per item so that only the total line
// is bold.
void setCell(QTableWidget* t, int row, int col, const QString& text, Qt::Alignment align,
             bool bold) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    QFont f = item->font();
    f.setBold(bold);
    item->setFont(f);
    t->setItem(row, col, item);
}

}  // namespace

TOverview::TOverview(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TOverview"));
    setWindowTitle(QStringLiteral("Сводка"));

    // The column count is taken from the same captions, so the two cannot differ.
    totals_ = new QTableWidget(0, int(overviewTotalsHeaders().size()));
    totals_->setObjectName(QStringLiteral("gridTotals"));
    totals_->setAccessibleName(QStringLiteral("Долги и переплаты по услугам"));
    totals_->setHorizontalHeaderLabels(overviewTotalsHeaders());
    totals_->verticalHeader()->hide();
    totals_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The service column fits its names, and the figures share the rest of the width.
    totals_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totals_->setSelectionMode(QAbstractItemView::NoSelection);
    totals_->setTabKeyNavigation(false);

    debtorsModel_ = new RowSetModel(debtorColumns(), this);
    debtors_ = new ToneGrid;
    debtors_->setObjectName(QStringLiteral("gridDebtors"));
    debtors_->setAccessibleName(QStringLiteral("Наибольшие долги"));
    debtors_->setModel(debtorsModel_);
    debtors_->setSelectionMode(QAbstractItemView::SingleSelection);
    debtors_->setColumnWidths({17, 41, 22, 20});
    // Opening a row, by the double click the hint names, asks for that garage's card.
    debtors_->onOpen(this, [this] { openGarage(); });

    payments_ = chartView("chartPayments", "Поступления и начисления по месяцам");
    debt_ = chartView("chartDebt", "Долг по членским взносам на конец месяца");

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(captioned(QStringLiteral("Долги и переплаты"), totals_));
    leftLayout->addWidget(captioned(QStringLiteral("Наибольшие долги"), debtors_), 1);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(payments_, 1);
    rightLayout->addWidget(debt_, 1);
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("splitOverview"));
    split->setChildrenCollapsible(false);
    split->addWidget(left);
    split->addWidget(right);
    // At 9 to 11, the charts get slightly more width than the tables.
    split->setStretchFactor(0, 9);
    split->setStretchFactor(1, 11);

    auto* saveButton = commandButton("btnSave", "document-save", "Сохранить");
    connect(saveButton, &QPushButton::clicked, this, &TOverview::save);
    auto* printButton = commandButton("btnPrint", "document-print", "Печать");
    connect(printButton, &QPushButton::clicked, this, &TOverview::print);
    made_ = new QLabel;
    made_->setObjectName(QStringLiteral("lblMade"));
    const CommandRow bottom =
        commandRow(this, {saveButton, printButton}, {made_}, QString::fromUtf8(kHint));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildChoice());
    layout->addWidget(split, 1);
    layout->addLayout(bottom.layout);
    fitToScreen(this, QSize(1280, 760));

    // The tab order runs through the dates, the service boxes in code order, the refresh button
    // found by its object name "btnRefresh", the tables, and the buttons.
    QList<QWidget*> order{from_, to_};
    for (QCheckBox* c : services_)
        order << c;
    order << findChild<QPushButton*>(QStringLiteral("btnRefresh")) << totals_ << debtors_
          << saveButton << printButton << bottom.close;
    setTabChain(order);
}

QWidget* TOverview::buildChoice() {
    const FilterPanel f =
        filterPanel(QStringLiteral("Период и услуги"), QStringLiteral("choicePanel"));
    from_ = f.period.from;
    to_ = f.period.to;
    QHBoxLayout* l = f.row;

    auto* services = new QGroupBox(QStringLiteral("Услуги"));
    auto* row = new QHBoxLayout(services);
    // Codes 1 to 5 each get a box, and the code is kept as a property, so choice() and setChoice()
    // map boxes to services without reading their texts.
    for (int code = 1; code <= 5; ++code) {
        auto* box = new QCheckBox(overviewServiceName(code));
        box->setObjectName(QStringLiteral("cbService%1").arg(code));
        box->setProperty("code", code);
        services_ << box;
        row->addWidget(box);
    }
    l->addWidget(services, 1);

    auto* refreshButton = defaultRefreshButton();
    connect(refreshButton, &QPushButton::clicked, this, [this] { refresh(); });
    l->addWidget(refreshButton, 0, Qt::AlignBottom);
    return f.panel;
}

OverviewChoice TOverview::choice() const {
    // The end date may be any day of the last month, since the period is counted in whole months.
    OverviewChoice c{from_->date(), to_->date(), {}};
    for (QCheckBox* box : services_)
        if (box->isChecked())
            c.services << box->property("code").toInt();
    return c;
}

void TOverview::setChoice(const OverviewChoice& c) {
    from_->setDate(c.from);
    // The last month's last day: the boxes show the whole months read.
    to_->setDate(QDate(c.to.year(), c.to.month(), 1).addMonths(1).addDays(-1));
    for (QCheckBox* box : services_)
        box->setChecked(c.services.contains(box->property("code").toInt()));
}

// Applies the default choice from today and the settings row, then reports whether its read
// succeeded.
bool TOverview::load() {
    setChoice(defaultOverviewChoice(session_.clock.today(), session_.tdm.sett()));
    return refresh();
}

int TOverview::exec() {
    // refresh has already reported the failure, so the dialog is never shown and returns Rejected.
    if (!load())
        return Rejected;
    debtors_->setFocus();
    return QDialog::exec();
}

bool TOverview::refresh() {
    // The wait cursor lasts only for the read inside the lambda, so it is gone before any failure
    // message appears.
    Result<OverviewReport> report = [&] {
        const WaitCursor wait;
        return loadOverview(session_, choice());
    }();
    // On failure report_ and every table and chart keep the previous figures.
    if (!report) {
        report.outcome.report(session_.prompter);
        return false;
    }
    report_ = std::move(*report);
    showReport();
    return true;
}

void TOverview::showReport() {
    const OverviewReport& r = *report_;
    const QVector<OverviewTotalsLine> lines = overviewTotalsLines(r.totals);
    totals_->setRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList texts = overviewTotalsTexts(lines[i]);
        for (int c = 0; c < texts.size(); ++c)  // the service left, the figures right
            setCell(totals_, i, c, texts[c], c == 0 ? Qt::AlignLeft : Qt::AlignRight,
                    lines[i].total);
    }
    totals_->resizeRowsToContents();
    // The table as tall as its lines: nothing to scroll.
    int height = totals_->horizontalHeader()->height() + 2 * totals_->frameWidth();
    // After resizeRowsToContents, the line heights are added to the header and both frame widths.
    for (int i = 0; i < totals_->rowCount(); ++i)
        height += totals_->rowHeight(i);
    totals_->setFixedHeight(height);

    debtorsModel_->setRowSet(r.debtors, false);
    // The cursor starts on the largest debtor.
    debtors_->focusRow(0);

    // Each view takes ownership of its new chart and releases the old one; the old chart is
    // deleted after the swap so it does not leak.
    for (const auto& [view, chart] :
         {std::pair{payments_, paymentsChart(r)}, {debt_, duesDebtChart(r)}}) {
        QChart* old = view->chart();
        view->setChart(chart);
        delete old;
    }
    made_->setText(QStringLiteral("Данные на ") +
                   r.made.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

void TOverview::openGarage() {
    // A negative focused row, as on an empty list, or one past the model's rows, does nothing.
    const int row = debtors_->focusedRow();
    if (row < 0 || row >= debtorsModel_->rowCount())
        return;
    // KOD is read from the row set, since it is not a shown column.
    const QVariant kod = debtorsModel_->rowSet().value(row, QStringLiteral("KOD"));
    // After refresh, the cursor goes back to this garage's row; a negative result from findRow, as
    // when the garage is no longer listed, becomes the first row.
    emit garageCardRequested(kod.toInt());
    // A payment taken in the card changes the figures: read again, the cursor kept.
    if (refresh())
        debtors_->focusRow(qMax(0, debtorsModel_->rowSet().findRow(QStringLiteral("KOD"), kod)));
}

// Nothing is saved before a report has been read. The pictures are drawn from report_, not taken
// from the views, at kPictureSize.
void TOverview::save() {
    if (!report_)
        return;
    Outcome done;
    {
        const WaitCursor wait;
        done = saveOverview(
            session_, *report_,
            {{QStringLiteral("поступления"), chartPng(paymentsChart(*report_), kPictureSize)},
             {QStringLiteral("долг по взносам"), chartPng(duesDebtChart(*report_), kPictureSize)}});
    }
    // The outcome is shown after the wait cursor's scope ends.
    done.report(session_.prompter);
}

// Prints without any dialog and returns false when nothing has been read or printOverview fails;
// print() calls it after its dialog.
bool TOverview::printTo(QPrinter& printer) {
    if (!report_)
        return false;
    const WaitCursor wait;
    return printOverview(printer, *report_);
}

void TOverview::print() {
    if (!report_)
        return;
    // Landscape is only the starting orientation; the dialog may change it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать сводки"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Any false from printTo is reported as the printer being unavailable.
    if (!printTo(printer))
        Outcome::error(QStringLiteral("Не удалось напечатать сводку: принтер недоступен."))
            .report(session_.prompter);
}
