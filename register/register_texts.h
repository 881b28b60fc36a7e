#pragma once
#include "data/spot.h"

class RowSet;
struct PriceCache;

// Adds and fills the register's calculated columns: NN (the row's number in fetch order),
// VznosS (the dues balance in money) and the text field of each resource (its balance in
// units, or in money at the cached price in the currency mode). A later batch of the same
// read numbers its rows on from firstNumber.
void computeRegisterTexts(RowSet& rows, Spot spot, const PriceCache& prices, int firstNumber = 1);
