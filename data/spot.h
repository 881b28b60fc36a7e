#pragma once

// Debt display mode of the register and the garage card: resource balances in their units
// or turned into money at the current price.
enum Spot { SpotUnits = 0, SpotCurrency = 1 };
