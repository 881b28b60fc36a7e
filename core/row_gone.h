#pragma once
#include <utility>
#include "core/outcome.h"
#include "data/row_lock.h"

// What a window says when the row it shows, or the garage or charge it writes under, was
// removed by another copy meanwhile.
inline constexpr char kRowGoneMessage[] =
    "Запись удалена другим пользователем. Закройте окно и обновите список.";

Outcome rowGone();

// Runs a save that gives a Result; when its unit of work found a row it writes, or writes
// under, removed (RowGone, the unit already rolled back), the result is rowGone() instead.
template <class F>
auto unlessRowGone(F&& save) -> decltype(save()) {
    try {
        return std::forward<F>(save)();
    } catch (const RowGone&) {
        return decltype(save())::failed(rowGone());
    }
}
