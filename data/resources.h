#pragma once
#include <array>

// The four metered resources and everything that differs between them. Code that treats
// the resources alike loops over this table instead of repeating 2, 3, 4, 5.
struct ResourceDef {
    int code;          // NACHISL_RES.TIPRES and PLATEZ.TIPOPER
    const char* name;  // "Электроэнергия": price directory, journal purpose filter
    const char* genitive;  // "электроэнергии": "Начисление …", "… ед. …" texts
    const char* tabCaption;       // garage card tab and reading dialog caption
    const char* debtCaption;      // box of the card's debt panel
    const char* priceField;       // SPRCEN column of the unit price
    const char* meterPrefix;      // GAR meter columns prefix + 1..3 ("SE" -> SE1, SE2, SE3)
    const char* settingsFlag;     // SETT service flag that switches the resource on
    const char* balanceAlias;     // register statement: units paid minus units charged
    const char* textField;        // register: the balance as shown in the display mode
    const char* registerCaption;  // register column header
    const char* readingsName;     // dataset of the garage's readings
    const char* paymentsName;     // dataset of the garage's payments
};

inline constexpr std::array<ResourceDef, 4> kResources{{
    {2, "Электроэнергия", "электроэнергии", "Электричество", "Эл-во", "EE", "SE", "E_ACT",
     "ELECTRO", "ElectroS", "Эл-во долг", "Nach_Energ", "Platez_Energ"},
    {3, "Холодная вода", "холодной воды", "Холодная вода", "Хол. вода", "HV", "SH", "HV_ACT",
     "HVODA", "HvodaS", "Хол. вода долг", "Nach_Hvoda", "Platez_Hvoda"},
    {4, "Горячая вода", "горячей воды", "Горячая вода", "Гор. вода", "GV", "SG", "GV_ACT", "GVODA",
     "GvodaS", "Гор. вода долг", "Nach_Gvoda", "Platez_Gvoda"},
    {5, "Отопление", "отопления", "Отопление", "Отопление", "OT", "SO", "O_ACT", "OTOPL", "OtoplS",
     "Отопл-е долг", "Nach_Otopl", "Platez_Otopl"},
}};

inline constexpr int kFirstResource = 2;
inline constexpr int kLastResource = 5;

inline constexpr bool isResource(int code) {
    return code >= kFirstResource && code <= kLastResource;
}
// The resource of a code 2..5; codes outside are a programming error and give electricity.
inline constexpr const ResourceDef& resourceOf(int code) {
    return kResources[isResource(code) ? code - kFirstResource : 0];
}
