#pragma once

class Host;

// Puts the meter pages into the garage card's resource tabs and serves the register's
// bulk menu items for the four resources.
void installMeters(Host& host);

// The pages alone, for every garage card opened from now on.
void installMeterPages();
