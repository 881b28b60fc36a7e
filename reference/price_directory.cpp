/*
 * Converts between SPRCEN's four price columns and the texts of the price edits. Loading re-reads
 * the prices through the data module and formats each with priceText. Saving checks the SC right,
 * parses all four texts before touching the database, and then updates and re-reads them in one
 * guarded step.
 */
#include "reference/price_directory.h"

#include <QLocale>
#include <cmath>
#include "core/bad_input.h"
#include "core/guarded.h"
#include "core/rights.h"
#include "data/datasets.h"
#include "data/tdm.h"

namespace {
// The index i means the same price here, in PriceTexts and in kPriceCaptions, so the three orders
// must match.
const char* const kColumns[] = {"EE", "HV", "GV", "OT"};
}

Outcome loadPriceTexts(TDM& dm, PriceTexts& texts) {
    const Outcome read = guarded([&] { dm.reopenPrices(); });
    if (read.hasMessage())
        return read;
    const QVariantMap& row = dm.sprCen();
    QString* const fields[] = {&texts.ee, &texts.hv, &texts.gv, &texts.ot};
    for (int i = 0; i < 4; ++i) {
        const QVariant v = row.value(QLatin1String(kColumns[i]));
        *fields[i] = v.isNull() ? QString() : priceText(v.toDouble());
    }
    return Outcome::ok();
}

QString priceText(double value) {
    QLocale locale;
    // With no group separator, a large price shows as one run of digits.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // Fifteen significant digits are what a double holds; the shortest fixed text of that
    // value drops the binary noise beyond them.
    const double rounded = QLocale::c().toString(value, 'g', 15).toDouble();
    // Rounding to 15 digits first removes binary noise. 0.1 + 0.2 is stored as
    // 0.30000000000000004, which reads back as 0.3 and is shown as 0.3 with the locale's
    // separator. The comparison with zero also turns -0.0 into a plain 0.
    return locale.toString(rounded == 0 ? 0.0 : rounded, 'f', QLocale::FloatingPointShortest);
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
        // The first text that cannot be read ends the save. Later fields are not checked, and the
        // database is not touched.
        if (!readDecimal(*fields[i], value)) {
            result.outcome = refusedInput(QString::fromUtf8(kBadValuesMessage),
                                          QString::fromUtf8(kPriceCaptions[i]));
            return result;
        }
        row.insert(QLatin1String(kColumns[i]), value);
    }

    // A lock held by another copy or a lost connection: the unit of work rolled back.
    result.outcome = guarded([&] {
        dm.unitOfWork([&](UnitOfWork& uow) { uow.update(ds::SprCen(), row); });
        // The re-read runs inside the same guarded call, so it is skipped if the update throws,
        // and its own failure also reaches the outcome.
        dm.reopenPrices();
    });
    return result;
}
