#include "meters/reading_list_import.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include "data/typed_values.h"
#include "sheets/workbook_rows.h"

namespace {

// A garage number as the office writes it in a sheet: blanks around it and the letter's
// case do not matter ("14б" is garage 14Б).
QString garageKey(const QString& numgar) {
    return numgar.trimmed().toCaseFolded();
}

// A reading as a sheet or a text file holds it: a point typed as the decimal separator reads
// as the locale's one, blanks between thousands are dropped.
QString readingText(QString text) {
    text = text.trimmed();
    text.remove(QChar(u' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    const QString separator = QLocale().decimalPoint();
    if (separator != QStringLiteral(".") && !text.contains(separator))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

}  // namespace

Result<ReadingListImport> importReadingList(const QString& path, QList<ReadingListRow>& rows) {
    QString error;
    const std::optional<WorkbookRows> read = readWorkbookRows(path, &error);
    if (!read)
        return Result<ReadingListImport>::failed(Outcome::warning(error));
    QHash<QString, int> at;
    for (int r = 0; r < rows.size(); ++r)
        at.insert(garageKey(rows[r].numgar), r);
    ReadingListImport done;
    QList<ReadingListRow> filled = rows;
    QSet<int> given;
    for (int line = 0; line < read->size(); ++line) {
        const QStringList cells = read->at(line).value_or(QStringList());
        const QString numgar = cells.value(0).trimmed();
        const QString reading = readingText(cells.value(1));
        if (numgar.isEmpty() && reading.isEmpty())
            continue;
        double value = 0;
        if (!readDecimal(reading, value)) {
            // An empty reading: not taken this time. The first line may name the columns.
            if (line > 0 && !reading.isEmpty())
                done.unreadable << line + 1;
            continue;
        }
        const auto found = at.constFind(garageKey(numgar));
        if (found == at.cend()) {
            done.unknown << numgar;
            continue;
        }
        filled[*found].novpok = reading;
        given.insert(*found);
    }
    done.filled = int(given.size());
    rows = std::move(filled);
    return Result<ReadingListImport>::of(done);
}

QString readingListImportSummary(const ReadingListImport& done) {
    QString text = QStringLiteral("Из файла внесено показаний: %1.").arg(done.filled);
    if (!done.unknown.isEmpty())
        text += QStringLiteral("\nНет в списке гаражей: %1.")
                    .arg(done.unknown.join(QStringLiteral(", ")));
    if (!done.unreadable.isEmpty()) {
        QStringList lines;
        for (int line : done.unreadable)
            lines << QString::number(line);
        text += QStringLiteral("\nНе прочитано показание в строках: %1.")
                    .arg(lines.join(QStringLiteral(", ")));
    }
    return text;
}
