/*
 * LiveDataset keeps rows read through the data module and a current row, and emits currentChanged
 * on every reopen, close and real move. DetailLink, owned by the master, listens to that signal
 * and reopens the detail with the master's field as its parameter, or closes it.
 */
#include "data/live_dataset.h"
#include "data/tdm.h"

LiveDataset::LiveDataset(TDM& dm, DatasetDef def, QObject* parent)
    : QObject(parent), dm_(dm), def_(std::move(def)) {}

void LiveDataset::setParam(const QString& name, const QVariant& value) {
    // Names are stored upper case, so "kod" and "KOD" set one parameter.
    params_.insert(name.toUpper(), value);
}

void LiveDataset::reopen() {
    rows_ = dm_.open(def_, params_);
    open_ = true;
    current_ = rows_.rowCount() > 0 ? 0 : -1;
    emit reopened();
    // Emitted even when the current row stays 0, so a linked detail follows the new rows.
    emit currentChanged();
}

void LiveDataset::close() {
    rows_ = RowSet();
    open_ = false;
    current_ = -1;
    emit currentChanged();
}

void LiveDataset::setCurrentRow(int row) {
    // With 5 rows, 9 becomes 4 and -3 becomes 0; with none, -1.
    const int clamped = rows_.rowCount() == 0 ? -1 : qBound(0, row, rows_.rowCount() - 1);
    if (clamped == current_)
        return;
    current_ = clamped;
    emit currentChanged();
}

QVariant LiveDataset::field(const QString& name) const {
    return current_ < 0 ? QVariant() : rows_.value(current_, name);
}

DetailLink::DetailLink(LiveDataset& master, LiveDataset& detail, QString masterField, QString param)
    : QObject(&master),
      master_(master),
      detail_(detail),
      masterField_(std::move(masterField)),
      param_(std::move(param)) {
    connect(&master_, &LiveDataset::currentChanged, this, [this] {
        if (enabled_)
            follow();
    });
}

void DetailLink::setEnabled(bool on) {
    enabled_ = on;
}

void DetailLink::follow() {
    // A master without a current row empties the detail rather than querying with a null.
    if (master_.currentRow() < 0) {
        detail_.close();
        return;
    }
    detail_.setParam(param_, master_.field(masterField_));
    detail_.reopen();
}
