#pragma once
#include <QString>
#include "core/outcome.h"

class TDM;
struct Prv;

inline constexpr char kBadValuesMessage[] = "Введены неверные значения!";

// The four edits of the price directory: unit prices of electricity, cold water, hot water
// and heating (SPRCEN.EE, HV, GV, OT).
struct PriceTexts {
    QString ee, hv, gv, ot;
};

// Opening: re-reads SPRCEN, which also refreshes the data module's price cache, and gives
// each price as its edit shows it (empty for no price). An outcome with a message when the
// database cannot be read.
Outcome loadPriceTexts(TDM& dm, PriceTexts& texts);

struct PriceSave {
    Outcome outcome;    // no message when the prices were saved
    int badField = -1;  // 0..3: the first edit that does not hold a number
    bool saved() const { return !outcome.hasMessage(); }
};

// "Принять": needs the price right SC at the change level; every edit must read as a number
// with the locale's decimal separator, or nothing is saved. Saves the four prices in one
// unit of work and re-reads them, so the price cache follows.
PriceSave savePrices(TDM& dm, const Prv& prv, const PriceTexts& texts);

// A number typed with the default locale's decimal separator (no grouping, finite). False
// for an empty text, a lone or second separator and anything else that is not a number.
bool readDecimal(const QString& text, double& value);
