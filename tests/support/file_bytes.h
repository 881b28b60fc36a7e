#pragma once
#include <QByteArray>
#include <QString>

// Whole files for fixtures and checks.

// Writes the bytes, making the folders on the way; a failure fails the running test.
void writeFile(const QString& path, const QByteArray& bytes);

// The file's bytes, or nothing when it cannot be read.
QByteArray readFile(const QString& path);
