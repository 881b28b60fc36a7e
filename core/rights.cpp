/*
 * Maps each Right to its Prv field and its USR column by the enumeration's position. Reads a
 * user's levels from a row and checks a level against what a command needs. Both kFields and the
 * column names must stay in the order of Right.
 */
#include "core/rights.h"

#include "core/prompter.h"

namespace {

// The field of each right, in the order of the Right enumeration.
int Prv::*const kFields[] = {&Prv::ZG,  &Prv::ZK, &Prv::OO,  &Prv::OS,  &Prv::SOS, &Prv::SC,
                             &Prv::SVP, &Prv::SL, &Prv::SVS, &Prv::SNV, &Prv::SP,  &Prv::NAS};

}  // namespace

int Prv::level(Right right) const {
    // The enumeration's value indexes the pointer-to-member table: Right::SC is 5, which gives
    // &Prv::SC.
    return this->*kFields[static_cast<int>(right)];
}

void Prv::setLevel(Right right, int level) {
    this->*kFields[static_cast<int>(right)] = level;
}

Prv Prv::fromRow(const QVariantMap& row) {
    Prv p;
    for (int i = 0; i < kRightCount; ++i) {
        const Right right = static_cast<Right>(i);
        const QVariant v = row.value(columnName(right));
        // A column missing from the row reads as a null QVariant, so it counts as 0 just as a
        // stored null does.
        p.setLevel(right, v.isNull() ? 0 : v.toInt());
    }
    return p;
}

QString Prv::columnName(Right right) {
    // Same order as kFields and Right; a name out of place would read another right's column.
    static const char* const names[] = {"ZG",  "ZK", "OO",  "OS",  "SOS", "SC",
                                        "SVP", "SL", "SVS", "SNV", "SP",  "NAS"};
    return QLatin1String(names[static_cast<int>(right)]);
}

int editLevel(Right right) {
    // ZG's scale starts at viewing, so its change level is 1 rather than 2.
    return right == Right::ZG ? 1 : kLevelEdit;
}

Outcome checkRight(const Prv& prv, Right right, int need) {
    if (hasRight(prv, right, need))
        return Outcome::ok();
    return Outcome::information(QString::fromUtf8(kNoRightsMessage));
}

bool requireRight(const Prv& prv, Right right, int need, Prompter& prompter) {
    const Outcome outcome = checkRight(prv, right, need);
    // The refusal is shown here; an allowed check shows nothing, as its outcome is empty.
    outcome.report(prompter);
    return !outcome.hasMessage();
}
