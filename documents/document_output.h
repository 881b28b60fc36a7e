#pragma once
#include <QDateTime>
#include <QString>
#include "core/outcome.h"

class DesktopShell;

inline constexpr char kExportFailedMessage[] = "Ошибка выгрузки данных";
// The desktop has nothing that opens the document: the person must find it himself.
inline constexpr char kNotOpenedMessage[] =
    "Документ сохранён, но открыть его не удалось: в системе нет программы для документов "
    "этого типа.\nФайл: %1";

// A template beside the program: the program folder + "Resources/" + name.
QString templatePath(const QString& trueCurrentDir, const QString& name);

// The moment in an output name: "ddMMyy_hhmmss".
QString fileStamp(const QDateTime& moment);

// A part of a file name taken from data (a garage number, a name): every character that
// a file system refuses or that would change the folder ("/", "\", ":", "*", "?", '"',
// "<", ">", "|", control characters) becomes "_".
QString fileNamePart(const QString& text);

// Where a document of this name is saved: the program folder + "Export/" + name, the
// folder created when missing. When a file of that name is already there (two documents in
// one second), " (2)", " (3)", ... goes before the extension. Empty when the folder cannot
// be made.
QString exportPath(const QString& trueCurrentDir, const QString& fileName);

// Saves the document and opens it in the desktop's application for it: the saved file
// (Outcome::saved, a line of the main window) once it opened, a box saying where it lies
// when nothing could open it, and kExportFailedMessage when it could not be saved.
Outcome saveAndOpen(const QByteArray& rtf, const QString& path, DesktopShell& shell);
// Opens a document saved already, with the outcomes of saveAndOpen.
Outcome openSaved(const QString& path, DesktopShell& shell);
