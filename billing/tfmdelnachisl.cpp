/*
 * A dialog that lists dues charges by due-date year and purpose and deletes the selected ones. The
 * constructor builds the widgets once. Each show refills the year and purpose choices but leaves
 * the grid as it was. "Найти" or Enter in the year runs searchCharges, and each successful search
 * is kept in inForce_. deleteSelected re-runs inForce_ after a deletion, so the list follows the
 * data even if the boxes were changed since.
 */
#include "billing/tfmdelnachisl.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include "billing/billing_columns.h"
#include "core/clock.h"
#include "core/session.h"
#include "data/row_set_model.h"
#include "ui/captioned.h"
#include "ui/icon_button.h"
#include "ui/tone_grid.h"
#include "ui/wait.h"

TfmDelNachisl::TfmDelNachisl(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TfmDelNachisl"));
    setWindowTitle(QString::fromUtf8(kChargeDeletionCaption));

    year_ = new QComboBox;
    year_->setObjectName(QStringLiteral("cbYear"));
    // The year is typed or picked but never added to the list; the length limit keeps it to four
    // characters.
    year_->setEditable(true);
    year_->setInsertPolicy(QComboBox::NoInsert);
    year_->lineEdit()->setMaxLength(4);
    purpose_ = new QComboBox;
    purpose_->setObjectName(QStringLiteral("cbPurpose"));
    purpose_->setMinimumWidth(260);
    QToolButton* find = iconButton("btnFind", "edit-find", "Найти");
    connect(find, &QToolButton::clicked, this, &TfmDelNachisl::search);
    // Enter in the year searches: the dialog has no default button to take it.
    connect(year_->lineEdit(), &QLineEdit::returnPressed, this, &TfmDelNachisl::search);

    auto* searchBox = new QGroupBox(QStringLiteral("Поиск"));
    auto* s = new QHBoxLayout(searchBox);
    // Each label is the buddy of its control, and the control is named after the label's text.
    for (auto [caption, control] :
         {std::pair{"Год:", year_}, std::pair{"Назначение взноса:", purpose_}}) {
        auto* label = new QLabel(QString::fromUtf8(caption));
        label->setBuddy(control);
        nameInput(control, label->text());
        s->addWidget(label);
        s->addWidget(control);
    }
    s->addWidget(find);
    s->addStretch();

    // Columns and widths come from the same deletionColumns list, so the widths line up with the
    // columns by index.
    model_ = new RowSetModel(modelColumns(deletionColumns()), this);
    list_ = new ToneGrid;
    list_->setObjectName(QStringLiteral("gridCharges"));
    list_->setModel(model_);
    list_->setAccessibleName(QString::fromUtf8(kChargeDeletionCaption));
    QVector<int> widths;
    for (const CardColumn& c : deletionColumns())
        widths.append(c.width);
    list_->setColumnWidths(widths);

    auto* remove =
        new QPushButton(QIcon::fromTheme(QStringLiteral("edit-delete")), QStringLiteral("Удалить"));
    remove->setObjectName(QStringLiteral("btnDelete"));
    // Without this, a focused "Удалить" could take Enter and delete.
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &TfmDelNachisl::deleteSelected);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(remove);

    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QString::fromUtf8(kChargeDeletionHint)));

    auto* l = new QVBoxLayout(this);
    l->addWidget(searchBox);
    l->addWidget(list_, 1);
    l->addLayout(buttons);
    l->addWidget(status);
    resize(760, 520);
}

void TfmDelNachisl::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    year_->clear();
    // The years are rebuilt from today on every show, and the first one is selected.
    year_->addItems(deletionYears(session_.clock.today()));
    year_->setCurrentIndex(0);
    // The directory may have grown since the last use; nothing is chosen on show.
    const Result<QStringList> names = chargePurposes(session_);
    // Reported whether or not it failed; on a failure the purpose list holds only the blank item.
    names.outcome.report(session_.prompter);
    purpose_->clear();
    purpose_->addItem(QString());  // no purpose: every purpose
    if (names)
        purpose_->addItems(*names);
    // With no index the current text is empty, which searches like the blank item.
    purpose_->setCurrentIndex(-1);
}

void TfmDelNachisl::search() {
    runSearch({year_->currentText(), purpose_->currentText()});
}

bool TfmDelNachisl::runSearch(const ChargeSearch& search) {
    Result<RowSet> rows = [&] {
        // The wait cursor lives only inside the lambda, so it is gone before any message is
        // reported.
        const WaitCursor wait;
        return searchCharges(session_, search);
    }();
    rows.outcome.report(session_.prompter);
    // On failure the grid and inForce_ keep the previous search, so a later deletion refreshes the
    // old list.
    if (!rows)
        return false;
    model_->setRowSet(std::move(*rows), false);
    inForce_ = search;
    return true;
}

void TfmDelNachisl::deleteSelected() {
    // Selected grid rows are mapped to charge KODs through the model's row set.
    QList<int> charges;
    for (int row : list_->selectedRows())
        charges << model_->rowSet().value(row, QStringLiteral("KOD")).toInt();
    const Change change = deleteSelectedCharges(session_, charges);
    change.outcome.report(session_.prompter);
    // Re-reads only when something was deleted, using the search in force rather than the boxes'
    // current text.
    if (change.changed)
        runSearch(inForce_);
}
