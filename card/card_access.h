#pragma once
#include <QVariantMap>
#include <array>
#include "core/outcome.h"

struct Prv;

inline constexpr char kSaveBasicsFirstMessage[] = "Сначала сохраните основные сведения";

// Whether the card's garage has its row in the database. A card opened by "Добавить"
// starts Unsaved; its first successful save makes it Saved for good.
enum class GarageState { Unsaved, Saved };

// The card's tabs in order. A resource's tab has the index of its code (2..5), so
// kResources and the tabs line up without a table of their own.
enum CardTab { TabBasics = 0, TabDues = 1 };
inline constexpr int kCardTabCount = 6;
inline constexpr int resourceTab(int code) {
    return code;
}

// What the card shows to this user under these settings.
struct CardAccess {
    bool save = false;        // "Сохранить"
    bool acceptRows = false;  // "Принять" of the owner, pass and car dialogs
    std::array<bool, kCardTabCount> tabs{};
};

// Whether the user may save the card and the rows of its lists: the register right at its
// change level. Below it the card and its dialogs are for reading.
bool mayEditCard(const Prv& prv);

// The cash right opens the dues and meter tabs, the register right the saving buttons; a
// service switched off in the settings row hides its tab for everybody.
CardAccess cardAccess(const Prv& prv, const QVariantMap& settRow);

// Leaving the current tab: refused until the garage is saved.
Outcome checkTabChange(GarageState state);
