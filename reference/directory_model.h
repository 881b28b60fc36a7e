#pragma once
#include <QAbstractTableModel>
#include <QVector>
#include <functional>
#include <optional>
#include "data/row_set.h"

// The names of one small directory as its window edits them in place: one column
// "Название". A row typed in is written through the writer as soon as its editor closes;
// a row whose write failed keeps the text as typed and is written again by writePending().
class DirectoryModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Writes a name (kod 0: a new entry) and gives the key written, or nothing when it
    // failed (the writer has told the person why).
    using Writer = std::function<std::optional<int>(int kod, const QString& name)>;

    explicit DirectoryModel(QObject* parent = nullptr);

    void setRows(const RowSet& rows);  // KOD, NAZV
    void setEditable(bool editable) { editable_ = editable; }
    void setWriter(Writer writer) { writer_ = std::move(writer); }

    int appendNew();  // a row not yet written; its number
    void removeRowAt(int row);
    int kodAt(int row) const;  // 0 for a row not yet written
    QString nameAt(int row) const;
    // Writes the row again when it holds text not yet written; true when nothing is left
    // unwritten in it.
    bool writePending(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  private:
    struct Entry {
        int kod = 0;
        QString name;
        bool pending = false;  // typed, not yet written
    };
    QVector<Entry> rows_;
    bool editable_ = false;
    Writer writer_;
};
