/*
 * Turns a failed engine status into a DbError. raise collects the gds codes of the status vector
 * and formats its text through the util interface. classifyCodes then picks a kind, and the
 * caller's fallback is used only when no code is recognised. master and util give the rest of the
 * wrapper its one entry to the client library.
 */
#include "data/fb/db_error.h"
#include <ibase.h>
#include <iberror.h>
#include <algorithm>
#include "data/fb/fb_api.h"

namespace fb {

DbError::DbError(ErrorKind kind, const QString& message, std::vector<long> codes)
    : std::runtime_error(message.toStdString()),
      kind_(kind),
      message_(message),
      codes_(std::move(codes)) {}

bool DbError::hasCode(long code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

// Tests run in a fixed order and the first match wins. A vector holding both isc_login and a
// network code is ConnectFailed, and one with isc_io_error plus isc_network_error is
// DatabaseFileUnreadable.
ErrorKind classifyCodes(const std::vector<long>& codes) {
    auto has = [&](long c) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
    if (has(isc_already_opened))
        return ErrorKind::DatabaseInUse;
    if (has(isc_unique_key_violation) || has(isc_no_dup))
        return ErrorKind::UniqueViolation;
    if (has(isc_lock_conflict) || has(isc_update_conflict) || has(isc_deadlock))
        return ErrorKind::LockConflict;
    if (has(isc_transliteration_failed))
        return ErrorKind::NotRepresentable;
    if (has(isc_string_truncation))
        return ErrorKind::StringTooLong;
    if (has(isc_numeric_out_of_range) || has(isc_exception_integer_overflow))
        return ErrorKind::ValueOutOfRange;
    if (has(isc_login))
        return ErrorKind::ConnectFailed;
    if (has(isc_net_connect_err) || has(isc_net_connect_listen_err) || has(isc_net_lookup_err))
        return ErrorKind::ServerUnreachable;
    // An I/O failure other than a write is the file itself: missing, a folder, too short.
    if ((has(isc_io_error) && !has(isc_io_write_err)) || has(isc_bad_db_format) ||
        has(isc_wrong_ods))
        return ErrorKind::DatabaseFileUnreadable;
    if (has(isc_network_error) || has(isc_net_read_err) || has(isc_net_write_err) ||
        has(isc_lost_db_connection) || has(isc_shutdown) || has(isc_att_shutdown) ||
        has(isc_conn_lost))
        return ErrorKind::ConnectionLost;
    return ErrorKind::Other;
}

namespace detail {

Firebird::IMaster* master() {
    // Fetched once, on the first call, with thread-safe static initialisation; every later call
    // returns the same interface.
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    return master()->getUtilInterface();
}

void raise(const Firebird::IStatus* status, ErrorKind fallback) {
    std::vector<long> codes;
    const intptr_t* v = const_cast<Firebird::IStatus*>(status)->getErrors();
    // Walk the status vector: gds codes carry the meaning, the rest are arguments.
    for (const intptr_t* p = v; p && *p != isc_arg_end;) {
        // A cstring argument is a length and a pointer, so two slots are skipped; every other tag
        // is taken to carry one value.
        const intptr_t tag = *p++;
        switch (tag) {
            case isc_arg_gds:
                codes.push_back(long(*p++));
                break;
            case isc_arg_cstring:
                p += 2;
                break;
            default:
                ++p;
                break;
        }
    }
    // formatStatus cuts off text longer than the buffer; the codes still carry the full meaning.
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, const_cast<Firebird::IStatus*>(status));
    const QString text = QString::fromUtf8(buf).trimmed();
    ErrorKind kind = classifyCodes(codes);
    if (kind == ErrorKind::Other)
        kind = fallback;
    throw DbError(kind, text, std::move(codes));
}

}  // namespace detail
}  // namespace fb
