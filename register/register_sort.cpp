/*
 * Keeps the register grid's header-click sort as an ordered list of keys, first key first. click
 * looks the field up in registerColumns(), drops the keys of the other visible columns unless the
 * clicked column sorts as Number, then puts the clicked field, or its hidden sort key, first with
 * a toggled direction. keys() hands the list out as field and descending-flag pairs for sorting
 * the rows in memory. All changes go through find, remove, makeFirst and setDirection, which keep
 * each field at most once.
 */
#include "register/register_sort.h"

#include "register/register_columns.h"

bool RegisterSort::click(const QString& field) {
    const int index = registerColumnOf(field);
    if (index < 0)
        return false;
    const RegisterColumn& clicked = registerColumns()[index];
    const QString name = QLatin1String(clicked.field);
    // A Number column keeps the other keys, so its click puts it in front of the order already in
    // force.
    if (clicked.sort != RegisterColumn::Sort::Number) {
        // Every other visible column loses its order; hidden keys stay behind the new one.
        for (const RegisterColumn& c : registerColumns())
            if (&c != &clicked)
                remove(QLatin1String(c.field));
    }
    if (clicked.sort == RegisterColumn::Sort::Plain) {
        // toggled only turns Ascending into Descending: the first click sorts ascending, the
        // second descending, the third ascending again, and no click brings back None.
        makeFirst(name, toggled(name));
        return true;
    }
    // Balances and the garage number sort on their hidden key; the visible column takes
    // the same direction so that its header shows the mark.
    const QString hidden = QLatin1String(clicked.sortKey);
    // The direction comes from the hidden key's entry, so the visible column's own entry never
    // decides it.
    const Direction d = toggled(hidden);
    makeFirst(hidden, d);
    setDirection(name, d);
    return true;
}

void RegisterSort::clear() {
    keys_.clear();
}

RegisterSort::Direction RegisterSort::direction(const QString& field) const {
    const int i = find(field);
    return i < 0 ? Direction::None : keys_[i].direction;
}

QVector<QPair<QString, bool>> RegisterSort::keys() const {
    QVector<QPair<QString, bool>> out;
    for (const Key& k : keys_)
        out.append({k.field, k.direction == Direction::Descending});
    return out;
}

int RegisterSort::find(const QString& field) const {
    for (int i = 0; i < keys_.size(); ++i)
        if (keys_[i].field == field)
            return i;
    return -1;
}

void RegisterSort::remove(const QString& field) {
    const int i = find(field);
    if (i >= 0)
        keys_.removeAt(i);
}

RegisterSort::Direction RegisterSort::toggled(const QString& field) const {
    return direction(field) == Direction::Ascending ? Direction::Descending : Direction::Ascending;
}

void RegisterSort::makeFirst(const QString& field, Direction d) {
    remove(field);
    keys_.prepend(Key{field, d});
}

void RegisterSort::setDirection(const QString& field, Direction d) {
    const int i = find(field);
    if (i >= 0)
        keys_[i].direction = d;
    else
        keys_.append(Key{field, d});
}
