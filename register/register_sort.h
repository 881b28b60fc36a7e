#pragma once
#include <QPair>
#include <QString>
#include <QVector>

// Header-click sorting of the register grid, without the grid: which fields are sorted in
// which direction and in which key order. The rows are sorted in memory by keys(); the
// database is never asked again.
class RegisterSort {
  public:
    enum class Direction { None, Ascending, Descending };

    // A click on the header of the visible column showing field (a registerColumns()
    // field). False, with nothing changed, for any other field.
    bool click(const QString& field);
    void clear();

    Direction direction(const QString& field) const;
    // Sort keys, first key first: field and whether it sorts descending.
    QVector<QPair<QString, bool>> keys() const;

  private:
    struct Key {
        QString field;
        Direction direction;
    };
    int find(const QString& field) const;
    void remove(const QString& field);
    Direction toggled(const QString& field) const;
    void makeFirst(const QString& field, Direction d);
    void setDirection(const QString& field, Direction d);  // keeps its place, or goes last

    QVector<Key> keys_;  // never holds Direction::None
};
