/*
 * Writes the Connection file that the program reads from its folder, ending each line with CRLF,
 * including the last.
 */
#include "tests/support/program_dir.h"

#include <QFile>
#include <QStringList>
#include <QtTest>

void ProgramDir::writeConnection(const QString& basePath, int lineCount) {
    const QStringList lines = {"//", "//", "//", "local", "127.0.0.1", basePath};
    QFile f(path() + QStringLiteral("Connection"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // With lineCount 3, only the three "//" lines remain.
    f.write(lines.mid(0, lineCount).join("\r\n").toUtf8() + "\r\n");
}
