#pragma once

// When TZ is not set, the C library checks /etc/localtime again for every local time it
// converts (a year's cash journal converts tens of thousands). Naming that file in TZ once
// at start makes it read the zone once; a TZ the person set is left alone.
void readTimeZoneOnce();
