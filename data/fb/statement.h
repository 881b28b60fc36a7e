#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace fb {

class Transaction;

// A prepared statement with named parameters written as :NAME in the text (names are
// case-insensitive; one name may appear several times). Values are always bound, never
// pasted into the text. Reads give typed QVariants; SQL null is a null QVariant of the
// column's type.
//
//   Statement st(tx, "select KOD, FIO from USR where LG=:LG");
//   st.bind("LG", login);
//   while (st.next()) { st.value("FIO").toString(); }
class Statement {
  public:
    Statement(Transaction& tx, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const QString& name, const QVariant& value);
    Statement& bindAll(const QVariantMap& values);  // names the text does not use are ignored
    QStringList parameterNames() const;             // upper-case, in order of first use

    // Runs a statement that returns no rows; returns the number of rows it changed.
    int execute();
    // Runs the query on the first call, then fetches; false after the last row.
    bool next();
    void close();  // ends a fetch early; the statement may run again with new values

    int columnCount() const;
    QString columnName(int i) const;  // alias as the database reports it (upper-case)
    QMetaType columnType(int i) const;
    int columnIndex(const QString& name) const;  // case-insensitive, -1 when absent
    QVariant value(int i) const;
    QVariant value(const QString& name) const;  // throws when the column is absent
    QVariantMap row() const;                    // current row keyed by column name

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace fb
