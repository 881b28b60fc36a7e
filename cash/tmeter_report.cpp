/*
 * Shows a meter report dialog: a resource drop-down, a refresh button and a grid over a
 * RowSetModel filled by meterReport. The constructor runs refresh once, with the empty item
 * chosen. Clicking a title asks the model to sort and sets the arrow from the index the row set
 * then uses.
 */
#include "cash/tmeter_report.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>
#include "cash/cash_columns.h"
#include "cash/cash_commands.h"
#include "core/session.h"
#include "data/resources.h"
#include "data/row_set_model.h"
#include "ui/captioned.h"
#include "ui/icon_button.h"
#include "ui/tone_grid.h"
#include "ui/wait.h"

TMeterReport::TMeterReport(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TMeterReport"));
    setWindowTitle(QStringLiteral("Отчёт по счётчикам"));

    resource_ = new QComboBox;
    resource_->setObjectName(QStringLiteral("cbResource"));
    // The position of an item plus one is the resource's code; the empty item gives none.
    resource_->addItem(QString());
    for (const ResourceDef& r : kResources) {
        QString name = QString::fromUtf8(r.genitive);
        // The genitive name, with its first letter raised, serves as the list entry.
        name[0] = name[0].toUpper();
        resource_->addItem(name);
    }
    resource_->setCurrentIndex(0);
    QToolButton* refreshButton =
        iconButton(QStringLiteral("btnRefresh"), QStringLiteral("view-refresh"),
                   QStringLiteral("Обновить данные"));
    connect(refreshButton, &QToolButton::clicked, this, &TMeterReport::refresh);
    auto* top = new QHBoxLayout;
    top->addWidget(captioned(QStringLiteral("Вид счётчика"), resource_, 180));
    top->addWidget(refreshButton, 0, Qt::AlignBottom);
    top->addStretch(1);

    grid_ = new ToneGrid(this);
    model_ = new RowSetModel(meterReportColumns(), this);
    grid_->setObjectName(QStringLiteral("meterGrid"));
    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setColumnWidths(meterReportWidths());
    grid_->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 shows no arrow until a title is clicked.
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TMeterReport::onHeaderClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    resize(620, 480);
    refresh();
}

void TMeterReport::refresh() {
    Result<RowSet> rows = [&] {
        const WaitCursor wait;
        return meterReport(session_, resource_->currentIndex() + 1);
    }();
    // On a failed read the grid keeps its previous rows.
    if (!rows) {
        rows.outcome.report(session_.prompter);
        return;
    }
    model_->setRowSet(std::move(*rows));
}

void TMeterReport::onHeaderClicked(int section) {
    if (!model_->sortByColumn(section))
        return;
    // An index name ending in IdxD means descending, so the arrow follows the order actually
    // applied.
    const bool descending = model_->rowSet().indexName().endsWith(QLatin1String("IdxD"));
    grid_->horizontalHeader()->setSortIndicator(
        section, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}
