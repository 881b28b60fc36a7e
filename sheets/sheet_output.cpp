/*
 * Saves finished sheets as .xlsx files under the Export folder and opens them with the desktop
 * shell. The name comes from a cleaned base and the session clock's timestamp, with a numbered
 * suffix when that file exists. The saving functions narrow from one sheet to a workbook to an
 * explicit path, and each reports its result as an Outcome.
 */
#include "sheets/sheet_output.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/session.h"
#include "sheets/sheets_texts.h"

QString sheetFileName(const Session& session, const QString& base) {
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    // Path separators, wildcards, quotes, angle brackets, the pipe and control characters are
    // stripped; a name left empty becomes "Лист".
    QString name = QString(base).remove(refused).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Лист");
    const QString folder = session.trueCurrentDir + QStringLiteral("Export");
    const QString stamp = session.clock.now().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString path =
        folder + QLatin1Char('/') + name + QLatin1Char(' ') + stamp + QStringLiteral(".xlsx");
    // Two sheets within one second keep both files.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QLatin1Char('/') + name + QLatin1Char(' ') + stamp + QStringLiteral(" (") +
               QString::number(n) + QStringLiteral(").xlsx");
    return path;
}

Outcome saveAndOpenSheet(Session& session, const Sheet& sheet, const QString& base) {
    return saveAndOpenSheets(session, {{QStringLiteral("Лист1"), &sheet}}, base);
}

Outcome saveAndOpenSheets(Session& session, const QList<WorkbookSheet>& sheets,
                          const QString& base) {
    return saveAndOpenWorkbook(session, sheets, sheetFileName(session, base));
}

Outcome saveAndOpenWorkbook(Session& session, const QList<WorkbookSheet>& sheets,
                            const QString& path) {
    // The folder is created first; failure there or in saveXlsx gives the error, and a file saved
    // but not opened still reports its native path.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !saveXlsx(sheets, path))
        return Outcome::error(QString::fromUtf8(kSheetFailed));
    if (!session.shell.open(path))
        return Outcome::information(QStringLiteral("Файл сохранён, но его нечем открыть:\n") +
                                    QDir::toNativeSeparators(path));
    return Outcome::saved(QFileInfo(path).absoluteFilePath());
}
