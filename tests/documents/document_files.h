#pragma once
// What the document tests share: the program's templates in a test's program folder, and
// the text of a saved document as a reader sees it.
#include <QDir>
#include <QFile>
#include <QString>
#include "documents/rtf_document.h"

// Copies resources/Resources of the source tree into programDir/Resources.
inline void installTemplates(const QString& programDir) {
    const QDir from(QStringLiteral(KORVEL_SOURCE_DIR "/resources/Resources"));
    QDir(programDir).mkpath(QStringLiteral("Resources"));
    for (const QString& name : from.entryList({QStringLiteral("*.rtf")}, QDir::Files))
        QFile::copy(from.filePath(name), programDir + QStringLiteral("Resources/") + name);
}

// The text of the RTF file at path; empty when it is missing or no RTF.
inline QString savedText(const QString& path) {
    RtfDocument doc;
    return doc.load(path) ? doc.text() : QString();
}
