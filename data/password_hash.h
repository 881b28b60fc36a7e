#pragma once
#include <QString>

// Salted, slow password hashes for USR.PS (libsodium crypto_pwhash_str, interactive limits).
// The result is printable ASCII of at most 127 characters.
QString hashPassword(const QString& plain);

// True when plain matches hash. An empty or malformed hash matches nothing; never throws.
bool verifyPassword(const QString& hash, const QString& plain);
