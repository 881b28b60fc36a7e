#include "sheets/garage_info.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "core/guarded.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/formatting.h"
#include "data/progress.h"
#include "data/resources.h"
#include "data/settings_row.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"
#include "sheets/sheet_output.h"
#include "sheets/sheets_texts.h"

namespace {

constexpr double kHalfCharacter = 0.5;
constexpr int kLastColumn = 100;  // CV

enum class Style { Heading, Label, Value, BoldValue, Amount, Total, Title };

Sheet::BlockStyle blockStyle(Style s) {
    Sheet::BlockStyle b;
    switch (s) {
        case Style::Heading:
            b.bold = true;
            break;
        case Style::Label:
        case Style::BoldValue:
            b.bold = true;
            b.borders = true;
            break;
        case Style::Value:
            b.borders = true;
            break;
        case Style::Amount:
            b.borders = true;
            b.hAlign = HAlign::Right;
            break;
        case Style::Total:
            b.bold = true;
            b.borders = true;
            b.hAlign = HAlign::Right;
            break;
        case Style::Title:
            b.bold = true;
            b.borders = true;
            b.fontSize = 18;
            b.hAlign = HAlign::Center;
            break;
    }
    return b;
}

// Column spans such as "AQ:BB", read once.
std::pair<int, int> span(const char* letters) {
    static QHash<const char*, std::pair<int, int>> cache;
    auto it = cache.find(letters);
    if (it != cache.end())
        return *it;
    const SheetRange r = SheetRange::parse(QLatin1String(letters));
    return *cache.insert(letters, {r.left, r.right});
}

class Writer {
  public:
    Writer(Sheet& sheet, int row) : sheet_(&sheet), row_(row) {}

    int row() const { return row_; }
    Sheet& sheet() const { return *sheet_; }
    void next() { ++row_; }

    void put(const char* cols, const QString& text, Style style, int rows = 1) {
        const auto [left, right] = span(cols);
        sheet_->insertData(SheetRange{row_, left, row_ + rows - 1, right}, text, blockStyle(style));
    }
    // A sum of money in its block: a number in the sheet, shown to kopecks.
    void money(const char* cols, const QVariant& value, Style style) {
        put(cols, QString(), style);
        if (!value.isNull())
            sheet_->setMoney(row_, span(cols).first, value.toDouble());
    }
    // A section's heading on a row of its own.
    void heading(const char* text) {
        put("A:CV", QString::fromUtf8(text), Style::Heading);
        next();
    }
    // One row of blocks: pairs of columns and texts in one style, then the next row.
    void line(std::initializer_list<std::pair<const char*, QString>> blocks, Style style) {
        for (const auto& [cols, text] : blocks)
            put(cols, text, style);
        next();
    }
    // One row of captioned values: each caption in its columns, its value in the next ones.
    struct Field {
        const char* captionCols;
        const char* caption;
        const char* valueCols;
        QString value;
        Style valueStyle = Style::Value;
    };
    void fields(std::initializer_list<Field> fields) {
        for (const Field& f : fields) {
            put(f.captionCols, QString::fromUtf8(f.caption), Style::Label);
            put(f.valueCols, f.value, f.valueStyle);
        }
        next();
    }

  private:
    Sheet* sheet_;
    int row_;
};

// A column's text form: numbers in the general format, dates (moments too) as the short
// date alone.
QString text(const QVariantMap& row, const char* field) {
    const QVariant v = row.value(QLatin1String(field));
    const int type = v.metaType().id();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate)
        return dateText(v);
    return valueText(v);
}

QString label(const char* text) {
    return QString::fromUtf8(text);
}

double sumOf(const QVector<QVariantMap>& rows, const char* field) {
    double sum = 0;
    for (const QVariantMap& m : rows)
        sum += m.value(QLatin1String(field)).toDouble();
    return sum;
}

// Rows of one query over a group of garages, by the key they belong to, each list in the
// query's order.
using Grouped = QHash<int, QVector<QVariantMap>>;

// The garages as a condition on the key column: runs of consecutive keys as ranges, each
// one scan of the column's index (a list of single keys costs the engine a comparison with
// the whole list for every row it finds).
QString keyCondition(const char* column, QList<int> keys, QVariantMap& params) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    QStringList ranges;
    for (qsizetype i = 0; i < keys.size();) {
        qsizetype last = i;
        while (last + 1 < keys.size() && keys[last + 1] == keys[last] + 1)
            ++last;
        const QString n = QString::number(ranges.size());
        ranges << QStringLiteral("%1 between :A%2 and :B%2").arg(QLatin1String(column), n);
        params.insert(QStringLiteral("A") + n, keys[i]);
        params.insert(QStringLiteral("B") + n, keys[last]);
        i = last + 1;
    }
    return QLatin1Char('(') + ranges.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// sql holds "%1" where the condition on the garages' keys goes, in keyColumn.
Grouped selectGrouped(UnitOfWork& uow, const QString& sql, const char* keyColumn,
                      const QList<int>& garages, const char* byField) {
    QVariantMap params;
    const RowSet rows = uow.select(sql.arg(keyCondition(keyColumn, garages, params)), params);
    Grouped out;
    const int by = rows.columnIndex(QLatin1String(byField));
    for (int r = 0; r < rows.rowCount(); ++r)
        out[rows.value(r, by).toInt()].append(rows.rowMap(r));
    return out;
}

// Everything the sheets show of a group of garages, read with one statement a table.
struct GarageGroup {
    Grouped garages;
    Grouped owners;         // by garage, newest acquisition first
    Grouped passes;         // by owner, latest issue first
    Grouped cars;           // by pass, in key order
    Grouped charges;        // by garage, newest first
    Grouped duesPayments;   // by charge, newest first
    Grouped readings;       // by garage, newest first, every resource
    Grouped meterPayments;  // by garage, newest first, every resource
};

// Dates are read as days: the sheets show the day alone, and a day needs none of the time
// zone work a moment of local time takes. Each statement is ordered by its grouping key first, and
// its joins are driven from the selected garages ("+0" keeps the engine from entering a join from
// the other side): either way the engine would otherwise walk a whole table, in key order or from
// its first row, for every group of garages.
GarageGroup readGroup(UnitOfWork& uow, const QList<int>& kods, const GarageInfoOptions& options) {
    GarageGroup g;
    g.garages = selectGrouped(
        uow,
        QStringLiteral("select KOD, INV, NUMGAR, VIDSTR, DLINA, SHIR, VYS, "
                       "RESH, cast(DATRESH as date) as DATRESH, REGORG from GAR where %1"),
        "KOD", kods, "KOD");
    g.owners = selectGrouped(
        uow,
        QStringLiteral("select KOD, KOD_GAR, OTV, INN, FIO, DATPR, SPOSPR, DOLA1, "
                       "DOLA2, NUMPAS, LNUMPAS, PASVYDKEM, cast(PASVYD as date) as PASVYD, ADRES, "
                       "TELDOM, TELKON, RABOTA, ADRESRAB, TELRAB, DOLZN, LGOTA, "
                       "cast(DATOT as date) as DATOT from VLAD where %1 "
                       "order by KOD_GAR, DATPR desc"),
        "KOD_GAR", kods, "KOD_GAR");
    if (options.passes) {
        g.passes = selectGrouped(
            uow,
            QStringLiteral("select p.KOD, p.KOD_VLAD, p.NUM, cast(p.DATOT as date) as DATOT, "
                           "cast(p.DATDO as date) as DATDO from VLAD v "
                           "join PROP p on p.KOD_VLAD=v.KOD+0 where %1 "
                           "order by p.KOD_VLAD, p.DATOT desc"),
            "v.KOD_GAR", kods, "KOD_VLAD");
        g.cars = selectGrouped(
            uow,
            QStringLiteral("select a.KOD, a.KOD_PROP, a.GOSNOM, a.MARKA, a.CVET from VLAD v "
                           "join PROP p on p.KOD_VLAD=v.KOD+0 join AVTO a on a.KOD_PROP=p.KOD+0 "
                           "where %1 order by a.KOD_PROP, a.KOD"),
            "v.KOD_GAR", kods, "KOD_PROP");
    }
    if (options.dues) {
        g.charges = selectGrouped(
            uow,
            QStringLiteral("select KOD, KOD_GAR, cast(SROK as date) as SROK, SUMMA, NAZN from "
                           "NACHISL where %1 "
                           "order by KOD_GAR, KOD desc"),
            "KOD_GAR", kods, "KOD_GAR");
        g.duesPayments = selectGrouped(
            uow,
            QStringLiteral(
                "select p.KOD, p.KOD_NACH, p.NUMKV, cast(p.DATPL as date) as DATPL, p.SUMMA "
                "from NACHISL n "
                "join PLATEZ p on p.KOD_NACH=n.KOD+0 where %1 "
                "order by p.KOD_NACH, p.KOD desc"),
            "n.KOD_GAR", kods, "KOD_NACH");
    }
    if (std::any_of(options.meters.begin(), options.meters.end(), [](bool b) { return b; })) {
        g.readings = selectGrouped(
            uow,
            QStringLiteral(
                "select KOD, KOD_GAR, TIPRES, cast(DAT as date) as DAT, NOVPOK, NACH from "
                "NACHISL_RES "
                "where %1 and TIPRES between 2 and 5 "
                "order by KOD_GAR, KOD desc"),
            "KOD_GAR", kods, "KOD_GAR");
        g.meterPayments = selectGrouped(
            uow,
            QStringLiteral(
                "select KOD, KOD_GAR, TIPOPER, NUMKV, cast(DATPL as date) as DATPL, SUM_ED, "
                "SUMMA from PLATEZ "
                "where %1 and TIPOPER between 2 and 5 "
                "order by KOD_GAR, KOD desc"),
            "KOD_GAR", kods, "KOD_GAR");
    }
    return g;
}

QVector<QVariantMap> ofType(const QVector<QVariantMap>& rows, const char* field, int code) {
    QVector<QVariantMap> out;
    for (const QVariantMap& m : rows)
        if (m.value(QLatin1String(field)).toInt() == code)
            out << m;
    return out;
}

void writeHeader(Writer& w, const QVariantMap& gar) {
    w.put("A:CD", label("Сведения о гараже ГСК"), Style::Title, 2);
    w.put("CE:CV", label("Инв.№:") + text(gar, "INV"), Style::BoldValue);
    w.next();
    w.put("CE:CV", label("Гараж №:") + text(gar, "NUMGAR"), Style::BoldValue);
    w.next();
    w.heading("Основные сведения:");
    w.fields({{"A:N", "Вид гаража:", "O:CV", text(gar, "VIDSTR")}});
    w.fields({{"A:N", "Длина:", "O:AB", text(gar, "DLINA")},
              {"AC:AP", "Ширина:", "AQ:BD", text(gar, "SHIR")},
              {"BE:BS", "Высота:", "BT:CV", text(gar, "VYS")}});
    w.heading("Решение о выделении гаража:");
    w.put("A:J", label("№ реш.:"), Style::Label);
    w.put("K:U", text(gar, "RESH"), Style::Value);
    w.put("V:AG", label("Дата реш.:"), Style::Label);
    w.put("AH:AS", text(gar, "DATRESH"), Style::Value);
    w.put("AT:CV", text(gar, "REGORG"), Style::Value);
    w.next();
    w.heading("Владельцы гаража:");
}

void writeOwner(Writer& w, const QVariantMap& o) {
    const bool responsible = o.value(QStringLiteral("OTV")).toInt() == 1;
    w.line({{"A:C", responsible ? QStringLiteral("V") : QString()},
            {"D:S", text(o, "INN")},
            {"T:AW", text(o, "FIO")},
            {"AX:BJ", text(o, "DATPR")},
            {"BK:CP", text(o, "SPOSPR")},
            {"CQ:CV", text(o, "DOLA1") + QLatin1Char('/') + text(o, "DOLA2")}},
           Style::BoldValue);
    w.heading("Паспортные данные:");
    w.line({{"A:O", label("№:")},
            {"P:AN", label("Личный №:")},
            {"AO:CJ", label("Выдан:")},
            {"CK:CV", label("Дата:")}},
           Style::Label);
    w.line({{"A:O", text(o, "NUMPAS")},
            {"P:AN", text(o, "LNUMPAS")},
            {"AO:CJ", text(o, "PASVYDKEM")},
            {"CK:CV", text(o, "PASVYD")}},
           Style::Value);
    w.heading("Адресные данные:");
    w.line({{"A:CV", text(o, "ADRES")}}, Style::Value);
    w.fields({{"A:H", "Д. тел.:", "I:AN", text(o, "TELDOM")},
              {"AO:AV", "К. тел.:", "AW:CV", text(o, "TELKON")}});
    w.heading("Место работы:");
    w.line({{"A:AN", label("Название:")}, {"AO:CJ", label("Адрес:")}, {"CK:CV", label("Телефон:")}},
           Style::Label);
    w.line(
        {{"A:AN", text(o, "RABOTA")}, {"AO:CJ", text(o, "ADRESRAB")}, {"CK:CV", text(o, "TELRAB")}},
        Style::Value);
    w.fields({{"A:M", "Должность:", "N:CV", text(o, "DOLZN")}});
    w.fields({{"A:H", "Льгота:", "I:AN", text(o, "LGOTA")},
              {"AO:AW", "Продан:", "AX:CV", text(o, "DATOT")}});
}

void writePasses(Writer& w, const QVector<QVariantMap>& passes,
                 const QHash<int, QVector<QVariantMap>>& carsByPass) {
    if (passes.isEmpty())
        return;
    w.heading("Сведения о выписанных пропусках:");
    for (const QVariantMap& p : passes) {
        w.line({{"A:M", label("№:") + text(p, "NUM")},
                {"N:CV", QStringLiteral("c ") + text(p, "DATOT") + QStringLiteral(" по ") +
                             text(p, "DATDO")}},
               Style::Value);
        const QVector<QVariantMap> cars = carsByPass.value(p.value(QStringLiteral("KOD")).toInt());
        if (cars.isEmpty())
            continue;
        w.line({{"A:M", label("Гос. №:")}, {"N:BB", label("Марка:")}, {"BC:CV", label("Цвет:")}},
               Style::Label);
        for (const QVariantMap& c : cars)
            w.line({{"A:M", text(c, "GOSNOM")},
                    {"N:BB", text(c, "MARKA")},
                    {"BC:CV", text(c, "CVET")}},
                   Style::Value);
    }
}

void writeDues(Writer& w, const QVector<QVariantMap>& charges, const Grouped& byCharge) {
    w.heading("Членские взносы:");
    double paid = 0;
    for (const QVariantMap& c : charges) {
        w.put("A:AL", label("Начисленно по сроку: ") + text(c, "SROK"), Style::Value);
        w.money("AM:BB", c.value(QStringLiteral("SUMMA")), Style::Amount);
        w.put("BC:CV", text(c, "NAZN"), Style::Value);
        w.next();
        const QVector<QVariantMap> payments =
            byCharge.value(c.value(QStringLiteral("KOD")).toInt());
        paid += sumOf(payments, "SUMMA");
        for (const QVariantMap& p : payments) {
            w.put("C:AL",
                  label("Квитанция №:") + text(p, "NUMKV") + QStringLiteral(" от ") +
                      text(p, "DATPL"),
                  Style::Value);
            w.money("AM:BB", p.value(QStringLiteral("SUMMA")), Style::Amount);
            w.next();
        }
    }
    const double charged = sumOf(charges, "SUMMA");
    w.fields({{"A:S", "Итого начислено:", "T:AH", QString(), Style::Total},
              {"AI:BB", "Итого уплачено:", "BC:BR", QString(), Style::Total},
              {"BS:CA", "Долг:", "CB:CV", QString(), Style::Total}});
    Writer totals(w.sheet(), w.row() - 1);
    totals.money("T:AH", charged, Style::Total);
    totals.money("BC:BR", paid, Style::Total);
    totals.money("CB:CV", charged - paid, Style::Total);
}

const char* meterTitle(int code) {
    switch (code) {
        case 2:
            return "Счётчик электроэнергии";
        case 3:
            return "Счётчик холодной воды";
        case 4:
            return "Счётчик горячей воды";
        default:
            return "Счётчик отопления";
    }
}

void writeMeter(Writer& w, const ResourceDef& res, const QVector<QVariantMap>& readings,
                const QVector<QVariantMap>& payments) {
    w.heading(meterTitle(res.code));
    w.line({{"A:AP", label("Показания счётчика")}, {"AQ:CV", label("Платежи")}}, Style::Label);
    w.line({{"A:N", label("Дата снятия")},
            {"O:AA", label("Показание")},
            {"AB:AP", label("Кол-во")},
            {"AQ:BB", label("№")},
            {"BC:BO", label("Дата")},
            {"BP:CD", label("Кол-во")},
            {"CE:CV", label("Сумма")}},
           Style::Label);
    // Readings on the left, payments on the right, side by side from row h + 1.
    Writer left(w);
    for (const QVariantMap& m : readings) {
        left.put("A:N", text(m, "DAT"), Style::Value);
        left.put("O:AA", text(m, "NOVPOK"), Style::Value);
        left.put("AB:AP", text(m, "NACH"), Style::Amount);
        left.next();
    }
    Writer right(w);
    for (const QVariantMap& m : payments) {
        right.put("AQ:BB", text(m, "NUMKV"), Style::Value);
        right.put("BC:BO", text(m, "DATPL"), Style::Value);
        right.put("BP:CD", text(m, "SUM_ED"), Style::Value);
        right.money("CE:CV", m.value(QStringLiteral("SUMMA")), Style::Amount);
        right.next();
    }
    w = Writer(left.row() > right.row() ? left : right);
    const double charged = sumOf(readings, "NACH");
    const double paid = sumOf(payments, "SUM_ED");
    w.put("A:N", label("Итого:"), Style::Label);
    w.put("AB:AP", unitsText(charged), Style::Total);
    w.put("BP:CD", unitsText(paid), Style::Total);
    w.money("CE:CV", charged - paid, Style::Total);
    w.next();
}

// One garage from its group's rows; returns the row after its last one.
int writeGarage(const GarageGroup& g, Sheet& sheet, int kodGar, int first,
                const GarageInfoOptions& options) {
    Writer w(sheet, first);
    writeHeader(w, g.garages.value(kodGar).value(0));
    for (const QVariantMap& o : g.owners.value(kodGar)) {
        writeOwner(w, o);
        if (options.passes)
            writePasses(w, g.passes.value(o.value(QStringLiteral("KOD")).toInt()), g.cars);
    }
    if (options.dues)
        writeDues(w, g.charges.value(kodGar), g.duesPayments);
    for (size_t i = 0; i < kResources.size(); ++i) {
        if (!options.meters[i])
            continue;
        const ResourceDef& res = kResources[i];
        writeMeter(w, res, ofType(g.readings.value(kodGar), "TIPRES", res.code),
                   ofType(g.meterPayments.value(kodGar), "TIPOPER", res.code));
    }
    return w.row();
}

// Garages are read this many at a time.
constexpr int kGroupSize = 100;

// An empty sheet of the information: a hundred columns half a character wide, on one
// page's width at a scale (fitting would make the spreadsheet ignore the page breaks).
Sheet infoSheet() {
    Sheet sheet;
    sheet.setColumnWidth(1, kLastColumn, kHalfCharacter);
    Sheet::PageSetup page;
    page.scale = 85;
    page.sideMargins = 0.4;
    sheet.setPageSetup(page);
    return sheet;
}

}  // namespace

GarageInfoOptions allowedGarageInfoOptions(const Session& session) {
    GarageInfoOptions o;
    o.passes = true;
    const bool cash = hasRight(session.prv, Right::ZK, kLevelView);
    const QVariantMap& sett = session.tdm.sett();
    o.dues = cash && serviceOn(sett, "CHV_ACT");
    for (size_t i = 0; i < kResources.size(); ++i)
        o.meters[i] = cash && serviceOn(sett, kResources[i].settingsFlag);
    return o;
}

void writeGarageInfo(UnitOfWork& uow, Sheet& sheet, const QList<int>& garages,
                     const GarageInfoOptions& options, Progress& progress, GarageInfoRun& run) {
    int next = sheet.lastRow() + 1;
    for (int from = 0; from < garages.size() && !progress.cancelled(); from += kGroupSize) {
        const QList<int> kods = garages.mid(from, kGroupSize);
        run.failedGarage = kods.first();
        const GarageGroup group = readGroup(uow, kods, options);
        for (int kod : kods) {
            if (progress.cancelled())
                break;
            run.failedGarage = kod;
            next = writeGarage(group, sheet, kod, next, options);
            sheet.addPageBreak(next);  // the next garage starts a new page
            run.failedGarage.reset();
            progress.setDone(++run.written);
        }
    }
}

GarageInfoRun garageInfoSheets(Session& session, const GarageInfoOptions& asked,
                               const QList<int>& garages, Progress& progress) {
    GarageInfoRun run;
    const GarageInfoOptions allowed = allowedGarageInfoOptions(session);
    GarageInfoOptions options;
    options.passes = asked.passes;
    options.dues = asked.dues && allowed.dues;
    for (size_t i = 0; i < options.meters.size(); ++i)
        options.meters[i] = asked.meters[i] && allowed.meters[i];

    // A sheet keeps a limited number of page breaks: a long selection goes on further
    // sheets of the workbook, kGaragesPerInfoSheet garages each, so every garage still
    // starts its own page.
    std::vector<Sheet> sheets;
    progress.setTotal(garages.size());
    Outcome failed = guarded([&] {
        session.tdm.readOnly([&](UnitOfWork& uow) {
            for (int from = 0; from < garages.size() && !progress.cancelled();
                 from += kGaragesPerInfoSheet) {
                sheets.push_back(infoSheet());
                writeGarageInfo(uow, sheets.back(), garages.mid(from, kGaragesPerInfoSheet),
                                options, progress, run);
            }
            return 0;
        });
    });
    if (sheets.empty())
        sheets.push_back(infoSheet());
    QList<WorkbookSheet> book;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const int first = int(i) * kGaragesPerInfoSheet + 1;
        const int last = std::min(first + kGaragesPerInfoSheet - 1, int(garages.size()));
        book.append({sheets.size() == 1 ? QStringLiteral("Лист1")
                                        : QStringLiteral("Гаражи %1–%2").arg(first).arg(last),
                     &sheets[i]});
    }
    const Outcome saved =
        run.written > 0 || !failed.hasMessage()
            ? saveAndOpenSheets(session, book, QStringLiteral("Сведения о гаражах"))
            : Outcome{};
    run.outcome = failed.hasMessage() ? Outcome::error(QString::fromUtf8(kSheetFailed)) : saved;
    return run;
}
