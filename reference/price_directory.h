#pragma once
#include <QString>
#include "core/outcome.h"
#include "data/typed_values.h"

class TDM;
struct Prv;

inline constexpr char kBadValuesMessage[] = "Введены неверные значения!";

// The four edits of the price directory: unit prices of electricity, cold water, hot water
// and heating (SPRCEN.EE, HV, GV, OT), and their captions.
inline constexpr const char* kPriceCaptions[] = {"Электроэнергия", "Холодная вода", "Горячая вода",
                                                 "Отопление"};
struct PriceTexts {
    QString ee, hv, gv, ot;
};

// Opening: re-reads SPRCEN, which also refreshes the data module's price cache, and gives
// each price as its edit shows it (priceText; empty for no price). An outcome with a
// message when the database cannot be read.
Outcome loadPriceTexts(TDM& dm, PriceTexts& texts);

// A price in full as the edit shows it: up to 15 significant digits, the locale's decimal
// separator, never an exponent, so that every price shown reads back as itself.
QString priceText(double value);

struct PriceSave {
    Outcome outcome;  // no message when the prices were saved
    bool saved() const { return !outcome.hasMessage(); }
};

// "Принять": needs the price right SC at the change level; every edit must read as a price
// (readDecimal), or nothing is saved and the refusal names the first that does not
// ("Введены неверные значения: Холодная вода"). Saves the four prices in one unit of work and
// re-reads them, so the price cache follows.
PriceSave savePrices(TDM& dm, const Prv& prv, const PriceTexts& texts);
