#pragma once
#include "core/outcome.h"

// What every save of a charge, reading or payment says when it cannot be done.
inline constexpr char kSaveFailedMessage[] = "Ошибка при сохранении данных";

// kSaveFailedMessage; when the database refused, its plain explanation on the next line.
Outcome saveFailed(const Outcome& cause = {});

// A payment or cash operation of nothing would spend a running number on no money.
inline constexpr char kNothingPaidReason[] = "Сумма должна быть больше нуля.";
// kSaveFailedMessage with kNothingPaidReason on the next line.
Outcome nothingPaid();

// A save's result with a refusal of the database reported as a failed save.
template <class T>
Result<T> asSave(Result<T> r) {
    if (!r && r.outcome.hasMessage())
        r.outcome = saveFailed(r.outcome);
    return r;
}
