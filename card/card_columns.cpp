/*
 * Column definitions for the card's three lists, each a static vector built on the first call. The
 * file also turns these definitions into RowSetModel columns and holds the two rules the grids use
 * to paint rows. DatPrS, Dola, OtvStr and NumStr are calculated texts, and their sortField names
 * the stored value instead; for example, DatPrS sorts by DATPR.
 */
#include "card/card_columns.h"

#include "data/row_set.h"

namespace {
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
}  // namespace

const std::vector<CardColumn>& ownerColumns() {
    static const std::vector<CardColumn> columns = {
        {"FIO", "ФИО", kLeft, 200, "FIO"},       {"TELKON", "Телефон", kLeft, 100, "TELKON"},
        {"ADRES", "Адрес", kLeft, 200, "ADRES"}, {"DatPrS", "Приобретён", kCentre, 80, "DATPR"},
        {"Dola", "Доля", kCentre, 50, "Dola"},   {"OtvStr", "Прим.", kCentre, 50, "OtvStr"},
    };
    return columns;
}

const std::vector<CardColumn>& passColumns() {
    static const std::vector<CardColumn> columns = {
        {"NumStr", "Пропуск", kLeft, 120, "NUM"},
        {"DATOT", "Действие с", kCentre, 90, "DATOT"},
        {"DATDO", "Действие по", kCentre, 90, "DATDO"},
    };
    return columns;
}

const std::vector<CardColumn>& carColumns() {
    static const std::vector<CardColumn> columns = {
        {"MARKA", "Марка", kLeft, 120, "MARKA"},
        {"GOSNOM", "Гос. №", kLeft, 90, "GOSNOM"},
        {"CVET", "Цвет", kLeft, 80, "CVET"},
    };
    return columns;
}

QVector<RowSetModel::Column> modelColumns(const std::vector<CardColumn>& columns) {
    QVector<RowSetModel::Column> out;
    for (const CardColumn& c : columns)
        out.append({QLatin1String(c.field), QString::fromUtf8(c.caption), c.alignment, QString(),
                    c.format});
    return out;
}

bool ownerGreyed(const RowSet& owners, int row) {
    // Any non-null DATOT greys the row, whatever date it holds.
    return !owners.value(row, QStringLiteral("DATOT")).isNull();
}

int passTone(const RowSet& passes, int row, const QDate& today) {
    // The end date is the last day of validity: the pass runs out when that day is over.
    const QVariant until = passes.value(row, QStringLiteral("DATDO"));
    // Only the date part is compared, so a pass whose DATDO is the 10th gives 0 on the 10th and -1
    // from the 11th. A null DATDO never expires.
    return !until.isNull() && until.toDateTime().date() < today ? -1 : 0;
}
