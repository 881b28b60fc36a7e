/*
 * Column lists for the dues tab's charge and payment grids and for the charge deletion list, plus
 * the row set that feeds the charge grid. Each list is a function-local static, built on its first
 * call and returned by reference, so every caller shares one vector. chargeRowSet writes the KOD
 * to TONE columns from ChargeLine values, and chargeTone reads TONE back for the grid.
 */
#include "billing/billing_columns.h"

#include "billing/dues_tab.h"
#include "data/formatting.h"
#include "data/row_set.h"

namespace {
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
}  // namespace

const std::vector<CardColumn>& chargeColumns() {
    // Money columns are formatted through groupedMoneyText. The Разность entry pairs ZADOLZS with
    // ZADOLZ, the text and number columns that chargeRowSet writes.
    static const std::vector<CardColumn> columns = {
        {"SROK", "Срок до", kCentre, 80, "SROK"},
        {"SUMMA", "Сумма", kRight, 80, "SUMMA", groupedMoneyText},
        {"NAZN", "Назначение", kLeft, 180, "NAZN"},
        {"SUMPLAT", "Уплачено", kRight, 80, "SUMPLAT", groupedMoneyText},
        {"ZADOLZS", "Разность", kRight, 80, "ZADOLZ"},
    };
    return columns;
}

const std::vector<CardColumn>& paymentColumns() {
    static const std::vector<CardColumn> columns = {
        {"NUMKV", "№ квит.", kLeft, 55, "NUMKV"},
        {"DATPL", "Дата", kCentre, 125, "DATPL"},
        {"SUMMA", "Сумма", kRight, 80, "SUMMA", groupedMoneyText},
        {"PRIM", "Примечание", kLeft, 120, "PRIM"},
    };
    return columns;
}

const std::vector<CardColumn>& deletionColumns() {
    static const std::vector<CardColumn> columns = {
        {"SROK", "Дата", kCentre, 90, "SROK"},
        {"SUMMA", "Сумма", kRight, 90, "SUMMA", groupedMoneyText},
        {"NAZN", "Назначение взноса", kLeft, 260, "NAZN"},
        {"NUMGAR", "№ гар.", kLeft, 80, "NUMGARN"},
        {"NUMRD", "№ ряда", kLeft, 80, "NUMRD"},
    };
    return columns;
}

RowSet chargeRowSet(const QList<ChargeLine>& lines) {
    RowSet rows;
    // The columns are declared in the same order as the values appendRow receives below, because
    // each row is appended by position.
    rows.addColumn(QStringLiteral("KOD"), QMetaType::fromType<int>());
    rows.addColumn(QStringLiteral("SROK"), QMetaType::fromType<QDateTime>());
    rows.addColumn(QStringLiteral("SUMMA"), QMetaType::fromType<double>());
    rows.addColumn(QStringLiteral("NAZN"), QMetaType::fromType<QString>());
    rows.addColumn(QStringLiteral("SUMPLAT"), QMetaType::fromType<double>());
    rows.addColumn(QStringLiteral("ZADOLZ"), QMetaType::fromType<double>());
    rows.addColumn(QStringLiteral("ZADOLZS"), QMetaType::fromType<QString>());
    rows.addColumn(QStringLiteral("TONE"), QMetaType::fromType<int>());
    for (const ChargeLine& l : lines)
        rows.appendRow({l.kod, l.srok.isValid() ? QVariant(l.srok) : QVariant(), l.summa, l.nazn,
                        l.paid, l.difference, l.differenceText, l.tone});
    return rows;
}

int chargeTone(const RowSet& charges, int row) {
    // A null TONE reads as 0 through QVariant::toInt, the settled tone.
    return charges.value(row, QStringLiteral("TONE")).toInt();
}
