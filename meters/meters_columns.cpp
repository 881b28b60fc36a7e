/*
 * Builds the column lists of the two meter-tab grids and the group captions that name the
 * resource. The resource's wording for each caption comes from a table indexed by resource code.
 */
#include "meters/meters_columns.h"

#include "data/resources.h"

namespace {

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// meter is the wording that follows "Показания счётчика "; payments is the wording that follows
// "Платежи за ".
struct Captions {
    const char* meter;     // whose meter the readings are
    const char* payments;  // what the payments are for
};

// In the order of kResources.
const Captions kCaptions[] = {
    {"электричества", "электроэнергию"},
    {"холодной воды", "холодную воду"},
    {"горячей воды", "горячую воду"},
    {"отопления", "отопление"},
};

const Captions& captionsOf(int code) {
    // The row index is the resource's code minus kFirstResource. A code equal to kFirstResource
    // gives the first row, electricity, so the rows must stay in kResources order.
    return kCaptions[resourceOf(code).code - kFirstResource];
}

}  // namespace

QVector<RowSetModel::Column> readingColumns() {
    return {{QStringLiteral("DAT"), QStringLiteral("Дата"), kCentre},
            {QStringLiteral("NOVPOK"), QStringLiteral("Новое"), kRight},
            {QStringLiteral("PREDPOK"), QStringLiteral("Пред-щее"), kRight},
            {QStringLiteral("NACH"), QStringLiteral("Начислено"), kRight}};
}

// SumEdS and SummaS are the text columns that loadResourcePayments adds, not stored columns.
QVector<RowSetModel::Column> resourcePaymentColumns() {
    return {{QStringLiteral("DATPL"), QStringLiteral("Дата"), kCentre},
            {QStringLiteral("NUMKV"), QStringLiteral("№ кв."), kCentre},
            {QStringLiteral("SumEdS"), QStringLiteral("Оплачено ед."), kRight},
            {QStringLiteral("SummaS"), QStringLiteral("Сумма"), kRight}};
}

QString readingsGroupCaption(int code) {
    return QStringLiteral("Показания счётчика ") + QString::fromUtf8(captionsOf(code).meter);
}

QString paymentsGroupCaption(int code) {
    return QStringLiteral("Платежи за ") + QString::fromUtf8(captionsOf(code).payments);
}
