#pragma once
#include <type_traits>
#include <utility>
#include "core/outcome.h"
#include "data/fb/db_error.h"

// The one place a failure of the database becomes something to show: the error box with
// the message in plain Russian (the engine's own text kept below it for the
// administrator). Logic calls it; widgets never see the database's exceptions.
Outcome databaseFailure(const fb::DbError& e);

// Runs work that may fail in the database and turns such a failure into its outcome:
// void work gives an Outcome, work returning an Outcome gives it back, and work returning
// a value T gives a Result<T>. Anything else that is thrown passes on: it is a fault.
template <class F>
auto guarded(F&& work) {
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>) {
        try {
            std::forward<F>(work)();
            return Outcome::ok();
        } catch (const fb::DbError& e) {
            return databaseFailure(e);
        }
    } else if constexpr (std::is_same_v<R, Outcome>) {
        try {
            return std::forward<F>(work)();
        } catch (const fb::DbError& e) {
            return databaseFailure(e);
        }
    } else {
        try {
            return Result<R>::of(std::forward<F>(work)());
        } catch (const fb::DbError& e) {
            return Result<R>::failed(databaseFailure(e));
        }
    }
}
