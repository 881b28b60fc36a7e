/*
 * One dialog serves all four small directories. load(use) records the use, sets the editing
 * rights, the title and the rows, and the delegate and the writer both read that recorded use.
 * Names typed into the grid go through DirectoryModel to writeName and then to writeDirectoryName.
 * The buttons add a row, retry a pending write or delete the current row. done() moves the focus
 * so an open editor commits, then emits closed with the use, which installReference turns into a
 * refill of the register's filters.
 */
#include "reference/tsprdir.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include "core/session.h"
#include "reference/directory_model.h"
#include "ui/icon_button.h"
#include "ui/typed_length.h"

namespace {

// A name no longer than the column of the directory shown.
class NameDelegate : public QStyledItemDelegate {
  public:
    // The limit is a function, so each editor reads the width of whichever directory is shown when
    // it opens, though one delegate serves all four.
    NameDelegate(std::function<int()> maxLength, QObject* parent)
        : QStyledItemDelegate(parent), maxLength_(std::move(maxLength)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only line-edit editors get the limit; any other editor is returned unchanged.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            limitTyping(line, maxLength_());
        return editor;
    }

  private:
    std::function<int()> maxLength_;
};

}  // namespace

TSprDir::TSprDir(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("SprDir"));
    resize(460, 480);

    model_ = new DirectoryModel(this);
    // The writer reads use_, which is already set, because rows can be edited only after load().
    model_->setWriter([this](int kod, const QString& name) { return writeName(kod, name); });
    grid_ = new QTableView;
    grid_->setObjectName(QStringLiteral("gridNames"));
    grid_->setModel(model_);
    grid_->setItemDelegate(
        new NameDelegate([this] { return use_ ? use_->nameLength : 32767; }, grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setVisible(false);
    // Tab leaves the grid instead of moving between cells.
    grid_->setTabKeyNavigation(false);

    auto* add = iconButton(QStringLiteral("btnAdd"), QStringLiteral("list-add"),
                           QStringLiteral("Добавить"));
    auto* save = iconButton(QStringLiteral("btnSave"), QStringLiteral("document-save"),
                            QStringLiteral("Сохранить"));
    auto* remove = iconButton(QStringLiteral("btnDelete"), QStringLiteral("list-remove"),
                              QStringLiteral("Удалить"));
    // A click on "Сохранить" takes the focus, which ends the editing in the list first.
    save->setFocusPolicy(Qt::StrongFocus);
    connect(add, &QToolButton::clicked, this, [this] { addName(); });
    connect(save, &QToolButton::clicked, this, [this] { saveName(); });
    connect(remove, &QToolButton::clicked, this, [this] { deleteName(); });

    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("panelButtons"));
    auto* bar = new QHBoxLayout(panel_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(add);
    bar->addWidget(save);
    bar->addWidget(remove);
    bar->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(panel_);
}

bool TSprDir::load(const DirectoryUse& use) {
    // use_ is set first, so the delegate and the writer already see the new directory.
    use_ = &use;
    const bool editable = directoryEditable(session_.prv, use);
    model_->setEditable(editable);
    // With AnyKeyPressed, typing on a row starts editing it. A read-only user gets no way to edit.
    grid_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked |
                                          QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    // A user without the right does not see the add, save and delete buttons.
    panel_->setVisible(editable);
    setWindowTitle(QString::fromUtf8(use.caption));

    const Result<RowSet> rows = loadDirectory(session_, use);
    if (!rows) {
        rows.outcome.report(session_.prompter);
        // The model is emptied so the names of the directory shown last do not appear under the
        // new title.
        model_->setRows({});
        return false;
    }
    model_->setRows(*rows);
    // The first row is made current, so "Удалить" and "Сохранить" act on a row at once.
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    return true;
}

int TSprDir::execFor(const DirectoryUse& use) {
    if (!load(use))
        return Rejected;
    grid_->setFocus();
    return exec();
}

void TSprDir::done(int result) {
    // What is being typed is written as the window closes, as leaving the row would: the
    // editor commits when it loses the focus.
    grid_->setFocus();
    QDialog::done(result);
    // closed is emitted after the dialog has closed and carries the directory that was shown.
    if (use_)
        emit closed(*use_);
}

std::optional<int> TSprDir::writeName(int kod, const QString& name) {
    // use_ is set here because a write can only come from a row edited after load.
    const Result<int> written = writeDirectoryName(session_, *use_, kod, name);
    if (!written) {
        written.outcome.report(session_.prompter);
        return std::nullopt;
    }
    return *written;
}

void TSprDir::addName() {
    const int row = model_->appendNew();
    const QModelIndex index = model_->index(row, 0);
    grid_->setCurrentIndex(index);
    grid_->setFocus();
    grid_->edit(index);
}

void TSprDir::saveName() {
    // With no current row the index is -1, and writePending does nothing. A failed write has
    // already been reported by writeName.
    model_->writePending(grid_->currentIndex().row());
}

void TSprDir::deleteName() {
    const int row = grid_->currentIndex().row();
    if (row < 0)
        return;
    const int kod = model_->kodAt(row);
    if (kod == 0) {  // typed but never written: nothing to delete in the database
        model_->removeRowAt(row);
        return;
    }
    // The outcome is passed to report whatever happened, and the row leaves the list only when the
    // change went through.
    const Change change = deleteDirectoryName(session_, *use_, kod);
    change.outcome.report(session_.prompter);
    if (change.changed)
        model_->removeRowAt(row);
}
