/*
 * Turns a database error into the text shown to the user. sentenceFor picks one fixed sentence
 * from the error's codes and kind. userMessage places that sentence above the engine's own text,
 * or returns the wrapper's message alone when the error has no engine codes.
 */
#include "data/db_messages.h"

#include <ibase.h>
#include <iberror.h>
#include "data/engine_lock_folder.h"
#include "data/fb/db_error.h"
#include "data/tdm.h"

namespace {

const char* sentenceFor(const fb::DbError& e) {
    using K = fb::ErrorKind;
    // The engine names the folder it was refused; another refusal of the system stays the
    // engine's own.
    if (e.hasCode(isc_sys_request) && e.message().contains(engineLockFolder()))
        return kEngineLockFolderMessage;
    switch (e.kind()) {
        case K::ServerUnreachable:
            return kServerUnreachableMessage;
        case K::ConnectFailed:
            // A refused login is told apart from other connection failures by the isc_login code.
            return e.hasCode(isc_login) ? kLoginRefusedMessage : kConnectFailedMessage;
        case K::DatabaseFileUnreadable:
            return kDatabaseFileUnreadableMessage;
        case K::DatabaseInUse:
            return kDatabaseInUseMessage;
        case K::LockConflict:
            return kLockConflictMessage;
        case K::UniqueViolation:
            return kUniqueViolationMessage;
        case K::ConnectionLost:
            return kConnectionLostMessage;
        case K::StringTooLong:
            return kStringTooLongMessage;
        case K::NotRepresentable:
            return kNotRepresentableMessage;
        case K::ValueOutOfRange:
            return kValueOutOfRangeMessage;
        case K::InvalidValue:
        case K::Other:
            break;
    }
    return kDatabaseErrorMessage;
}

}  // namespace

QString userMessage(const fb::DbError& error) {
    if (error.codes().empty())
        return error.message();
    const QString sentence = QString::fromUtf8(sentenceFor(error));
    const QString engine = error.message().trimmed();
    // The data module may already have put the sentence in place of the engine's text.
    if (engine.isEmpty() || engine == sentence)
        return sentence;
    return sentence + QLatin1String("\n\n") + engine;
}
