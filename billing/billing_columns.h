#pragma once
#include <QList>
#include <vector>
#include "card/card_columns.h"

class RowSet;
struct ChargeLine;

// The dues tab's grids and the charge deletion list, in the shape of the card's lists.
const std::vector<CardColumn>& chargeColumns();    // "Начисления"
const std::vector<CardColumn>& paymentColumns();   // "Платежи"
const std::vector<CardColumn>& deletionColumns();  // the charges of every garage

// The charges grid's rows: KOD, SROK, SUMMA, NAZN, SUMPLAT (paid), ZADOLZS (difference as
// text) and TONE (-1 debt, +1 overpaid, 0 settled), in the order of the lines.
RowSet chargeRowSet(const QList<ChargeLine>& lines);
// Every cell of a charge row takes the row's tone.
int chargeTone(const RowSet& charges, int row);
