/*
 * Runs the garage import as one command: the user first confirms the expected file layout, then
 * picks a workbook or a ';'-separated text file, and the import runs under a progress dialog that
 * can be cancelled. formatQuestion builds that confirmation text and adds the separator line only
 * for text sources. Rejected lines are then shown as warnings, the register tab (when one is
 * given) is refreshed, and the import's own outcome is reported last.
 */
#include "sheets/garage_import_command.h"

#include "core/prompter.h"
#include "core/session.h"
#include "sheets/sheets_texts.h"
#include "ui/register_face.h"
#include "ui/wait.h"

namespace {

// Upper bound on single-line warning boxes; for example, 25 bad lines give 10 boxes followed by
// one box counting the other 15.
constexpr int kBadLinesOneByOne = 10;

QString formatQuestion(ImportSource source) {
    QStringList lines{QStringLiteral("Загружаемый файл должен соответвовать формату:"),
                      QString::fromUtf8(kImportColumnsHint),
                      QStringLiteral("Первая строка - заголовки.")};
    if (source == ImportSource::Text)
        lines << QStringLiteral("Разделители - ';'");
    lines << QStringLiteral("Продолжаем?");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void runGarageImport(QWidget* parent, Session& session, ImportSource source,
                     RegisterFace* registerTab) {
    Prompter& prompter = session.prompter;
    if (!prompter.confirm(formatQuestion(source), Prompter::Buttons::YesNo))
        return;
    const QString path = prompter.openFileName(
        QString::fromUtf8(kImportChooseFile),
        QString::fromUtf8(source == ImportSource::Workbook ? kImportWorkbookFilter
                                                           : kImportTextFilter));
    // An empty path means the file dialog was dismissed, so nothing is imported.
    if (path.isEmpty())
        return;
    ImportReport report;
    {
        // The inner block ends the progress dialog's lifetime before any warning box appears.
        DialogProgress progress(parent, QStringLiteral("Импорт гаражей..."),
                                DialogProgress::Cancel::Allowed);
        report = source == ImportSource::Workbook ? importWorkbook(session, path, progress)
                                                  : importTextFile(session, path, progress);
    }
    // Each bad line is told in a box of its own; a file that is wrong throughout (another
    // separator, another layout) would bring thousands, so beyond the first few the rest are
    // told together.
    const QStringList& errors = report.lineErrors;
    for (int i = 0; i < errors.size() && i < kBadLinesOneByOne; ++i)
        prompter.warning(errors[i]);
    if (errors.size() > kBadLinesOneByOne)
        prompter.warning(
            QStringLiteral("Ошибки в данных ещё в %1 строках. Данные из этих строк не загружены.")
                .arg(errors.size() - kBadLinesOneByOne));
    // The register is reloaded only when the run may have changed or touched data, that is when at
    // least one row loaded or any line was rejected; countRefresh follows the reload so the counts
    // match the new rows.
    if (registerTab && (report.loaded > 0 || !report.lineErrors.isEmpty())) {
        registerTab->reload();
        registerTab->countRefresh();
    }
    report.outcome.report(prompter);
}
