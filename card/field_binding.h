#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>
#include "data/typed_values.h"

// How the members of a dialog's input struct map to the columns of its row: written once
// per dialog, used both to load a stored row into the dialog and to save the dialog.

template <class Input>
struct TextField {
    const char* column;
    QString Input::*member;
};

// A blank-date picker: the date shown when ticked, nothing for null.
template <class Input>
struct DateField {
    const char* column;
    std::optional<QDate> Input::*member;
};

template <class Input, size_t N>
void loadFields(Input& in, const QVariantMap& row, const TextField<Input> (&fields)[N]) {
    for (const TextField<Input>& f : fields)
        in.*f.member = row.value(QLatin1String(f.column)).toString();
}

template <class Input, size_t N>
void loadFields(Input& in, const QVariantMap& row, const DateField<Input> (&fields)[N]) {
    for (const DateField<Input>& f : fields)
        in.*f.member = shownDate(row.value(QLatin1String(f.column)));
}

template <class Input, size_t N>
void storeFields(QVariantMap& row, const Input& in, const TextField<Input> (&fields)[N]) {
    for (const TextField<Input>& f : fields)
        row.insert(QLatin1String(f.column), in.*f.member);
}

template <class Input, size_t N>
void storeFields(QVariantMap& row, const Input& in, const DateField<Input> (&fields)[N]) {
    for (const DateField<Input>& f : fields)
        row.insert(QLatin1String(f.column), dateValue(in.*f.member));
}
