#pragma once
#include <QObject>
#include <QVariantMap>
#include "data/datasets.h"
#include "data/row_set.h"

class TDM;

// A named dataset of the data module as windows see it: its statement, its parameters,
// the rows last read and the current row. Lists are brought up to date by re-opening.
class LiveDataset : public QObject {
    Q_OBJECT
  public:
    LiveDataset(TDM& dm, DatasetDef def, QObject* parent = nullptr);

    const DatasetDef& def() const { return def_; }
    void setParam(const QString& name, const QVariant& value);
    const QVariantMap& params() const { return params_; }

    void reopen();  // re-reads the rows; the current row goes to the first one
    void close();   // no rows, no current row
    bool isOpen() const { return open_; }

    const RowSet& rows() const { return rows_; }
    int currentRow() const { return current_; }  // -1 when empty or closed
    void setCurrentRow(int row);
    QVariant field(const QString& name) const;  // of the current row; null without one

  signals:
    void reopened();
    void currentChanged();

  private:
    TDM& dm_;
    DatasetDef def_;
    QVariantMap params_;
    RowSet rows_;
    int current_ = -1;
    bool open_ = false;
};

// Keeps a detail list in step with its master: whenever the master's current row changes
// (or the master is re-opened), the detail's parameter is set from the master's field and
// the detail is re-opened. Can be switched off while a window loads or saves.
class DetailLink : public QObject {
    Q_OBJECT
  public:
    DetailLink(LiveDataset& master, LiveDataset& detail, QString masterField, QString param);
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void follow();  // applies the master's current row to the detail now

  private:
    LiveDataset& master_;
    LiveDataset& detail_;
    QString masterField_;
    QString param_;
    bool enabled_ = true;
};
