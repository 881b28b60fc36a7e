#pragma once
#include <QString>
#include <QVariantMap>
#include "core/outcome.h"

class Prompter;

inline constexpr char kNoRightsMessage[] = "Недостаточно прав для совершения данной операции!";

// The twelve rights of a user, one column of USR each.
enum class Right { ZG, ZK, OO, OS, SOS, SC, SVP, SL, SVS, SNV, SP, NAS };
inline constexpr int kRightCount = 12;

// Levels. ZG starts at viewing (0 "Просмотр", 1 "Изменение"); every other right has
// 0 "Запрещён", 1 "Просмотр" and, where it guards changes, 2 "Изменение".
inline constexpr int kLevelView = 1;
inline constexpr int kLevelEdit = 2;

// The logged-in user's rights, loaded once at login and kept for the whole run.
struct Prv {
    int ZG = 0, ZK = 0, OO = 0, OS = 0, SOS = 0, SC = 0, SVP = 0, SL = 0, SVS = 0, SNV = 0, SP = 0,
        NAS = 0;

    // From a USR row (column names as in the table; a null counts as 0).
    static Prv fromRow(const QVariantMap& row);

    int level(Right right) const;
    void setLevel(Right right, int level);
    static QString columnName(Right right);
};

// The level at which a right allows changes: 1 for ZG, 2 for every other right.
int editLevel(Right right);

// The rights check every guarded command makes when it is invoked: allowed, or refused
// with the one refusal message.
Outcome checkRight(const Prv& prv, Right right, int need);
inline bool hasRight(const Prv& prv, Right right, int need) {
    return prv.level(right) >= need;
}
// Shows the refusal through the prompter and returns false when the right is too low.
bool requireRight(const Prv& prv, Right right, int need, Prompter& prompter);
