/*
 * The user list dialog is a grid over a RowSetModel with login and name columns, three tool
 * buttons, and one TUser child reused for both add and edit. reload() re-reads the users through
 * loadUsers and refocuses a row by its KOD. Adding and editing refill the child, run it modally,
 * and reload only when it was accepted, focusing the saved or edited user. Deleting goes through
 * the free function deleteUser and then keeps the focus near the removed row.
 */
#include "admin/tusers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include "admin/tuser.h"
#include "admin/user_directory.h"
#include "core/session.h"
#include "data/row_set_model.h"
#include "ui/icon_button.h"
#include "ui/tone_grid.h"

TUsers::TUsers(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Users"));
    setWindowTitle(QStringLiteral("Справочник пользователей"));
    resize(560, 420);

    // Only LG and FIO are shown, but the row set also carries KOD, which focusedKod and reload
    // read.
    model_ = new RowSetModel({{QStringLiteral("LG"), QStringLiteral("Логин")},
                              {QStringLiteral("FIO"), QStringLiteral("ФИО")}},
                             this);
    grid_ = new ToneGrid;
    grid_->setObjectName(QStringLiteral("gridUsers"));
    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setColumnWidths({140, 360});
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { editUser(); });

    auto* add = iconButton(QStringLiteral("btnAdd"), QStringLiteral("list-add"),
                           QStringLiteral("Добавить"));
    auto* edit = iconButton(QStringLiteral("btnEdit"), QStringLiteral("document-edit"),
                            QStringLiteral("Редактировать"));
    auto* remove = iconButton(QStringLiteral("btnDelete"), QStringLiteral("list-remove"),
                              QStringLiteral("Удалить"));
    connect(add, &QToolButton::clicked, this, [this] { addUser(); });
    connect(edit, &QToolButton::clicked, this, [this] { editUser(); });
    connect(remove, &QToolButton::clicked, this, [this] { deleteUser(); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(add);
    bar->addWidget(edit);
    bar->addWidget(remove);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("Двойной клик - открытие подробностей")));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(bar);

    user_ = new TUser(session_, this);
}

bool TUsers::reload(std::optional<int> focusKod) {
    Result<RowSet> rows = loadUsers(session_);
    if (!rows) {
        rows.outcome.report(session_.prompter);
        return false;
    }
    model_->setRowSet(std::move(*rows), false);
    // Falls back to row 0 when no key is given or none matches. The loop does not stop at a match,
    // so with a repeated KOD the last matching row wins.
    int focus = 0;
    if (focusKod) {
        const RowSet& set = model_->rowSet();
        for (int r = 0; r < set.rowCount(); ++r)
            if (set.value(r, QStringLiteral("KOD")).toInt() == *focusKod)
                focus = r;
    }
    grid_->focusRow(focus);
    return true;
}

// A failed read is reported by reload() and the dialog is not shown.
int TUsers::exec() {
    if (!reload())
        return Rejected;
    grid_->setFocus();
    return QDialog::exec();
}

// Gives no key when no row is focused or the focused row lies past the model's end, for instance
// on an empty list.
std::optional<int> TUsers::focusedKod() const {
    const int row = grid_->focusedRow();
    if (row < 0 || row >= model_->rowCount())
        return std::nullopt;
    return model_->rowSet().value(row, QStringLiteral("KOD")).toInt();
}

// newUser checks the right before the window opens, so a refused user never sees an empty form.
void TUsers::addUser() {
    const Result<UserInput> form = newUser(session_);
    if (!form) {
        form.outcome.report(session_.prompter);
        return;
    }
    user_->load(std::nullopt, *form, false);
    if (user_->exec() == Accepted)
        reload(user_->savedKod());
}

// With no focused row a double click or "Редактировать" does nothing and shows nothing.
void TUsers::editUser() {
    const std::optional<int> kod = focusedKod();
    if (!kod)
        return;
    const Result<UserForm> form = openUser(session_, *kod);
    if (!form) {
        form.outcome.report(session_.prompter);
        return;
    }
    user_->load(kod, form->input, form->viewOnly);
    if (user_->exec() == Accepted)
        reload(kod);
}

// The row is taken before the delete because reload() refocuses row 0. Afterwards min() keeps the
// same position: deleting row 2 of 5 focuses the next user at row 2, and deleting the last row (4)
// focuses the new last row 3.
void TUsers::deleteUser() {
    const int row = grid_->focusedRow();
    const Change change = ::deleteUser(session_, focusedKod());
    change.outcome.report(session_.prompter);
    if (change.changed) {
        reload();
        grid_->focusRow(std::min(row, model_->rowCount() - 1));
    }
}
