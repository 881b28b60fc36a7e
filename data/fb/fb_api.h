#pragma once
// Private to the wrapper: access to the client library and translation of its failures.
#include <firebird/Interface.h>
#include <utility>
#include "data/fb/db_error.h"

namespace fb::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();

// Turns a failed status into DbError (kind, message text, codes).
[[noreturn]] void raise(const Firebird::IStatus* status, ErrorKind fallback = ErrorKind::Other);

// Runs one API call with a throwing status wrapper and translates its failure.
template <class F>
decltype(auto) call(F&& f, ErrorKind fallback = ErrorKind::Other) {
    Firebird::IStatus* st = master()->getStatus();
    Firebird::ThrowStatusWrapper wrapper(st);
    struct Dispose {
        Firebird::IStatus* s;
        ~Dispose() { s->dispose(); }
    } guard{st};
    try {
        return f(&wrapper);
    } catch (const Firebird::FbException& e) {
        raise(e.getStatus(), fallback);
    }
}

}  // namespace fb::detail
