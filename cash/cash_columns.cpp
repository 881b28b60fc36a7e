/*
 * Describes the columns of the cash journal and of the meter report in two constant tables. On
 * request it converts them into RowSetModel column definitions and a parallel list of widths. Each
 * ColumnDef row gives the field, the title, the alignment and the width, and optionally a sort
 * field and a formatter. columnsOf and widthsOf walk the same array in order, so the n-th width
 * always belongs to the n-th column.
 */
#include "cash/cash_columns.h"

#include "data/formatting.h"

namespace {
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

struct ColumnDef {
    const char* field;
    const char* title;
    Qt::Alignment alignment;
    int width;
    const char* sortField = nullptr;               // what a title click orders by; none: the field
    QString (*format)(const QVariant&) = nullptr;  // how the cell reads; none: as its type
};

// Only the amount column has a formatter, groupedMoneyText; the other journal columns read as
// their type.
const ColumnDef kJournal[] = {
    {"NUMPP", "№ п/п", kCentre, 55},
    {"NUMKV", "№ плат.", kCentre, 60},
    {"DATPL", "Дата", kCentre, 110},
    {"SUMMA", "Сумма", kRight, 90, nullptr, groupedMoneyText},
    {"NaznStr", "Назначение", kLeft, 260},
    {"PRIM", "Примечание", kLeft, 140},
    {"Otv", "Оплатил", kLeft, 170},
    {"NAZ", "NAZ", kLeft, 120},
    {"NAZN", "NAZN", kLeft, 120},
};

const ColumnDef kMeters[] = {
    // The garage number sorts by its integer form, as in the register.
    {"NUMGAR", "№ гаража", kCentre, 70, "NUMGARN"},
    {"NUMRD", "№ ряда", kCentre, 60},
    {"FIO", "Владелец", kLeft, 220},
    {"NOVPOK", "Посл-е показ-е", kRight, 110},
    {"DAT", "Дата", kCentre, 90},
};

// A row that names no sort field passes an empty sort name, and the formatter pointer is passed
// through even when it is null.
template <size_t N>
QVector<RowSetModel::Column> columnsOf(const ColumnDef (&defs)[N]) {
    QVector<RowSetModel::Column> out;
    for (const ColumnDef& d : defs)
        out.append({QLatin1String(d.field), QString::fromUtf8(d.title), d.alignment,
                    d.sortField ? QLatin1String(d.sortField) : QString(), d.format});
    return out;
}

template <size_t N>
QVector<int> widthsOf(const ColumnDef (&defs)[N]) {
    QVector<int> out;
    for (const ColumnDef& d : defs)
        out.append(d.width);
    return out;
}

}  // namespace

QVector<RowSetModel::Column> cashJournalColumns() {
    return columnsOf(kJournal);
}

QVector<int> cashJournalWidths() {
    return widthsOf(kJournal);
}

QVector<int> meterReportWidths() {
    return widthsOf(kMeters);
}

QVector<RowSetModel::Column> meterReportColumns() {
    return columnsOf(kMeters);
}
