#pragma once
#include <QString>
#include <QVariant>
#include <array>
#include "data/spot.h"

class RowSet;
struct PriceCache;

// Owner row: "Доля" and the responsible mark; pass row: "Пропуск №" + number.
QString ownerShareText(const QVariant& dola1, const QVariant& dola2);
QString ownerOtvText(const QVariant& otv);
QString passNumberText(const QVariant& num);

// The calculated columns of the lists, added to rows read from VldTab and PropTab:
// owners get Dola, OtvStr and DatPrS (the acquisition date as "dd.MM.yyyy"), passes NumStr.
void addOwnerTexts(RowSet& rows);
void addPassTexts(RowSet& rows);

// What is owed under a balance (paid minus charged): its magnitude below zero, else 0.
double debtOf(double balance);

// The five boxes of the card's debt panel. The dues debt is money; a resource's debt is
// in units, or money at the current price in the currency mode.
struct DebtPanel {
    QString dues;                      // "Взносы"
    std::array<QString, 4> resources;  // in the order of kResources
};
DebtPanel debtPanelTexts(double duesBalance, const std::array<double, 4>& unitBalances, Spot spot,
                         const PriceCache& prices);
