#include "reference/price_directory.h"

#include <QLocale>
#include <cmath>
#include "core/guarded.h"
#include "core/rights.h"
#include "data/balances.h"
#include "data/datasets.h"
#include "data/fb/db_error.h"
#include "data/tdm.h"

namespace {
const char* const kColumns[] = {"EE", "HV", "GV", "OT"};
}

Outcome loadPriceTexts(TDM& dm, PriceTexts& texts) {
    try {
        dm.reopenPrices();
    } catch (const fb::DbError& e) {
        return databaseFailure(e);
    }
    const QVariantMap& row = dm.sprCen();
    QString* const fields[] = {&texts.ee, &texts.hv, &texts.gv, &texts.ot};
    for (int i = 0; i < 4; ++i)
        *fields[i] = decimalText(row.value(QLatin1String(kColumns[i])));
    return Outcome::ok();
}

PriceSave savePrices(TDM& dm, const Prv& prv, const PriceTexts& texts) {
    PriceSave result;
    result.outcome = checkRight(prv, Right::SC, kLevelEdit);
    if (result.outcome.hasMessage())
        return result;

    const QString* const fields[] = {&texts.ee, &texts.hv, &texts.gv, &texts.ot};
    QVariantMap row{{QStringLiteral("KOD"), 1}};
    for (int i = 0; i < 4; ++i) {
        double value = 0;
        if (!readDecimal(*fields[i], value)) {
            result.outcome = Outcome::information(QString::fromUtf8(kBadValuesMessage));
            result.badField = i;
            return result;
        }
        row.insert(QLatin1String(kColumns[i]), value);
    }

    try {
        dm.unitOfWork([&](UnitOfWork& uow) { uow.update(ds::SprCen(), row); });
        dm.reopenPrices();
    } catch (const fb::DbError& e) {
        // A lock held by another copy or a lost connection: the unit of work rolled back.
        result.outcome = databaseFailure(e);
    }
    return result;
}

bool readDecimal(const QString& text, double& value) {
    QLocale locale;
    // Grouping would let "1,2,3" pass as 123 in a locale whose group separator is ','.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}
