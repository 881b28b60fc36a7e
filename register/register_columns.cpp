#include "register/register_columns.h"

namespace {
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
using S = RegisterColumn::Sort;
}  // namespace

const std::vector<RegisterColumn>& registerColumns() {
    static const std::vector<RegisterColumn> columns = {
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
        {"ElectroS", "Эл-во долг", S::Balance, "ELECTRO", "E_ACT", kRight, 105},
        {"HvodaS", "Хол. вода долг", S::Balance, "HVODA", "HV_ACT", kRight, 105},
        {"GvodaS", "Гор. вода долг", S::Balance, "GVODA", "GV_ACT", kRight, 105},
        {"OtoplS", "Отопл-е долг", S::Balance, "OTOPL", "O_ACT", kRight, 105},
    };
    return columns;
}

int registerColumnOf(const QString& field) {
    const auto& columns = registerColumns();
    for (int i = 0; i < int(columns.size()); ++i)
        if (field.compare(QLatin1String(columns[i].field), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool registerColumnShown(const RegisterColumn& column, const QVariantMap& settRow) {
    if (!column.serviceFlag)
        return true;
    return settRow.value(QLatin1String(column.serviceFlag)).toInt() != 0;
}
