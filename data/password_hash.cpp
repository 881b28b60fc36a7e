#include "data/password_hash.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace {

// sodium_init must run before any other libsodium call; a function-local static makes the
// first caller do it exactly once, whichever thread that is.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

QString hashPassword(const QString& plain) {
    if (!sodiumReady())
        throw std::runtime_error("libsodium could not be initialised");
    const QByteArray bytes = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& plain) {
    if (hash.isEmpty() || !sodiumReady())
        return false;
    const QByteArray h = hash.toLatin1();
    // libsodium reads the hash up to its terminating zero and at most STRBYTES of it.
    if (h.size() >= int(crypto_pwhash_STRBYTES) || h.contains('\0'))
        return false;
    const QByteArray bytes = plain.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}
