#include "sheets/garage_import.h"

#include <QSet>

#include "card/num_to_int.h"
#include "core/guarded.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/directory_names.h"
#include "data/progress.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"
#include "sheets/sheets_texts.h"
#include "sheets/text_file.h"
#include "sheets/workbook_rows.h"

namespace {

constexpr int kSeparators = 5;

// Keys for the next garage and owner: the largest key plus one is read once, then counted
// on, so a long list does not search the table for every line. When another copy took
// the key meanwhile, the insert falls back to a fresh largest key plus one.
struct KeyHints {
    std::optional<int> gar;
    std::optional<int> vlad;
};

int insertWithHint(UnitOfWork& uow, const DatasetDef& ds, QVariantMap row,
                   const std::optional<int>& hint) {
    if (hint) {
        row.insert(QStringLiteral("KOD"), *hint);
        try {
            uow.insert(ds, row);
            return *hint;
        } catch (const fb::DbError& e) {
            if (e.kind() != fb::ErrorKind::UniqueViolation)
                throw;
        }
    }
    return uow.insertNew(ds, row);
}

// A new building type joins the directory in a short unit of work of its own, committed at
// once: adding a name locks the settings row, which every payment's running number needs.
// Names already seen are not looked up again.
class BuildingTypes {
  public:
    explicit BuildingTypes(TDM& dm) : dm_(dm) {}

    // Throws fb::DbError.
    void add(const QString& vidstr) {
        const QString type = vidstr.trimmed();
        if (type.isEmpty() || seen_.contains(type))
            return;
        commitDirectoryNames(dm_, {{ds::Spr_VS(), type}});
        seen_.insert(type);
    }

  private:
    TDM& dm_;
    QSet<QString> seen_;
};

// One line's garage and its responsible owner, in the caller's unit of work.
std::pair<int, int> loadLine(UnitOfWork& uow, const ImportFields& f, const KeyHints& hints) {
    const std::optional<int> numgarn = NumToInt(f.numgar);
    const int gar =
        insertWithHint(uow, ds::Gar(),
                       {{QStringLiteral("INV"), f.inv},
                        {QStringLiteral("NUMGAR"), f.numgar},
                        {QStringLiteral("NUMGARN"), numgarn ? QVariant(*numgarn) : QVariant()},
                        {QStringLiteral("NUMRD"), f.numrd},
                        {QStringLiteral("VIDSTR"), f.vidstr}},
                       hints.gar);
    const int vlad = insertWithHint(uow, ds::VldTab(),
                                    {{QStringLiteral("KOD_GAR"), gar},
                                     {QStringLiteral("FIO"), f.fio},
                                     {QStringLiteral("DOLA1"), 1},
                                     {QStringLiteral("DOLA2"), 1},
                                     {QStringLiteral("OTV"), 1},
                                     {QStringLiteral("TELKON"), f.telkon}},
                                    hints.vlad);
    return {gar, vlad};
}

// One line in a unit of work of its own, committed before the next line is read: the new
// keys it holds keep another workplace adding a garage or an owner waiting for one line's
// work at most. False, with nothing of the line stored, when the database refused it;
// throws fb::DbError when the connection is lost.
bool storeLine(TDM& dm, const ImportFields& f, BuildingTypes& types, KeyHints& hints) {
    try {
        const auto [gar, vlad] = dm.unitOfWork([&](UnitOfWork& uow) {
            const std::pair<int, int> keys = loadLine(uow, f, hints);
            types.add(f.vidstr);  // only for a line that is stored
            return keys;
        });
        hints.gar = gar + 1;
        hints.vlad = vlad + 1;
        return true;
    } catch (const fb::DbError& e) {
        if (e.kind() == fb::ErrorKind::ConnectionLost)
            throw;
        return false;
    }
}

ImportReport notRun(const Outcome& why) {
    ImportReport r;
    r.outcome = why;
    return r;
}

}  // namespace

std::optional<ImportFields> splitImportLine(const QString& line) {
    QStringList parts = line.split(QLatin1Char(';'));
    if (parts.size() < kSeparators + 1)
        return std::nullopt;
    ImportFields f;
    f.inv = parts[0];
    f.numgar = parts[1];
    f.numrd = parts[2];
    f.vidstr = parts[3];
    f.fio = parts[4];
    f.telkon = parts.mid(kSeparators).join(QString());
    return f;
}

ImportFields workbookImportFields(const QStringList& cells) {
    return {cells.value(0), cells.value(1), cells.value(2),
            cells.value(3), cells.value(4), cells.value(5)};
}

QString importLineError(ImportSource source, int number) {
    return QStringLiteral("Ошибка в даных, строка №") + QString::number(number) +
           (source == ImportSource::Workbook
                ? QStringLiteral(". Данные из этой строки не загружены.")
                : QStringLiteral(". Данные из этой строки загружены не полностью."));
}

ImportReport importGarageLines(Session& session, ImportSource source,
                               const QList<ImportLine>& lines, Progress& progress) {
    const Outcome refused = checkRight(session.prv, Right::ZG, editLevel(Right::ZG));
    if (refused.hasMessage())
        return notRun(refused);
    ImportReport report;
    KeyHints hints;
    BuildingTypes types(session.tdm);
    progress.setTotal(int(lines.size()));
    try {
        for (int done = 0; done < lines.size(); ++done) {
            if (progress.cancelled()) {
                report.stopped = true;
                break;
            }
            const ImportLine& line = lines[done];
            if (line.fields && storeLine(session.tdm, *line.fields, types, hints))
                ++report.loaded;
            else
                report.lineErrors << importLineError(source, line.number);
            progress.setDone(done + 1);
        }
    } catch (const fb::DbError& e) {
        // The connection is gone: the line in hand is lost, the lines before it stay.
        ImportReport lost;
        lost.outcome = databaseFailure(e);
        return lost;
    }
    report.outcome =
        report.stopped
            ? Outcome::information(QStringLiteral("Загрузка остановлена. Загружено гаражей: ") +
                                   QString::number(report.loaded))
            : Outcome::information(QString::fromUtf8(kImportDone));
    return report;
}

std::optional<QList<ImportLine>> workbookImportLines(const QString& path) {
    const std::optional<WorkbookRows> rows = readWorkbookRows(path);
    if (!rows)
        return std::nullopt;
    QList<ImportLine> lines;
    for (int r = 1; r < rows->size(); ++r) {
        const WorkbookRow& row = rows->at(r);
        if (!row) {  // not read: reported
            lines.append({r + 1, std::nullopt});
            continue;
        }
        // A row left wholly empty between the data makes no garage.
        if (row->join(QString()).trimmed().isEmpty())
            continue;
        lines.append({r + 1, workbookImportFields(*row)});
    }
    return lines;
}

std::optional<QList<ImportLine>> textImportLines(const QString& path, QString* error) {
    const std::optional<QString> content = readImportText(path, error);
    if (!content)
        return std::nullopt;
    const QStringList text = textLines(*content);
    QList<ImportLine> lines;
    for (int i = 1; i < text.size(); ++i)
        lines.append({i + 1, splitImportLine(text[i])});
    return lines;
}

ImportReport importWorkbook(Session& session, const QString& path, Progress& progress) {
    const Outcome refused = checkRight(session.prv, Right::ZG, editLevel(Right::ZG));
    if (refused.hasMessage())
        return notRun(refused);
    const std::optional<QList<ImportLine>> lines = workbookImportLines(path);
    if (!lines)
        return notRun(Outcome::error(QString::fromUtf8(kImportFailed)));
    return importGarageLines(session, ImportSource::Workbook, *lines, progress);
}

ImportReport importTextFile(Session& session, const QString& path, Progress& progress) {
    const Outcome refused = checkRight(session.prv, Right::ZG, editLevel(Right::ZG));
    if (refused.hasMessage())
        return notRun(refused);
    QString error;
    const std::optional<QList<ImportLine>> lines = textImportLines(path, &error);
    if (!lines)
        return notRun(Outcome::error(error));
    return importGarageLines(session, ImportSource::Text, *lines, progress);
}
