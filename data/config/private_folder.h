#pragma once
#include <QString>

// A folder only its owner may enter: made with its parents when missing, and an existing
// one (made by an earlier version with the usual 0755) narrowed to 0700. False when the
// folder could not be made or its mode not set.
bool makePrivateFolder(const QString& path);
