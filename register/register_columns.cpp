/*
 * Defines the register grid's columns once and answers two questions about them: where a field
 * sits, and whether a column is shown. The table is built on the first call to registerColumns()
 * and kept for the program's life. Eleven fixed columns come first, then one balance column per
 * entry of kResources in that order. The model builds its view columns from this same vector, so a
 * position here is also the grid's column.
 */
#include "register/register_columns.h"
#include "data/resources.h"
#include "data/settings_row.h"

namespace {
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
using S = RegisterColumn::Sort;
}  // namespace

const std::vector<RegisterColumn>& registerColumns() {
    // A static local: filled once on first use, after which the same vector is returned on every
    // call.
    static const std::vector<RegisterColumn> columns = [] {
        std::vector<RegisterColumn> out = {
            {"NN", "№п/п", S::Plain, nullptr, nullptr, kCentre, 40},
            {"INV", "Инв. №", S::Plain, nullptr, nullptr, kLeft, 55},
            {"NUMGAR", "№ гар.", S::Number, "NUMGARN", nullptr, kCentre, 50},
            {"NUMRD", "№ ряда", S::Plain, nullptr, nullptr, kCentre, 50},
            {"VIDSTR", "Тип", S::Plain, nullptr, nullptr, kLeft, 85},
            {"OTV", "Ответственный", S::Plain, nullptr, nullptr, kLeft, 160},
            {"TEL", "Телефон", S::Plain, nullptr, nullptr, kLeft, 95},
            {"BIRTHDAY", "ДР отв-го", S::Plain, nullptr, nullptr, kCentre, 75},
            {"LGOTA", "Льгота", S::Plain, nullptr, nullptr, kLeft, 80},
            {"NUMLGOT", "№ уд-я", S::Plain, nullptr, nullptr, kLeft, 60},
            {"VznosS", "Взносы долг", S::Balance, "VZNOS", "CHV_ACT", kRight, 105},
        };
        for (const ResourceDef& r : kResources)
            out.push_back({r.textField, r.registerCaption, S::Balance, r.balanceAlias,
                           r.settingsFlag, kRight, 105});
        return out;
    }();
    return columns;
}

int registerColumnOf(const QString& field) {
    const auto& columns = registerColumns();
    // Case-insensitive, first match wins: "numgar" finds "NUMGAR" at position 2.
    for (int i = 0; i < int(columns.size()); ++i)
        if (field.compare(QLatin1String(columns[i].field), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool registerColumnShown(const RegisterColumn& column, const QVariantMap& settRow) {
    if (!column.serviceFlag)
        return true;
    return serviceOn(settRow, column.serviceFlag);
}
