#include "sheets/garage_info.h"

#include <QHash>
#include <algorithm>

#include "core/guarded.h"
#include "core/progress.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/formatting.h"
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
    void next() { ++row_; }

    void put(const char* cols, const QString& text, Style style, int rows = 1) {
        const auto [left, right] = span(cols);
        sheet_->insertData(SheetRange{row_, left, row_ + rows - 1, right}, text, blockStyle(style));
    }
    void heading(const char* text) { put("A:CV", QString::fromUtf8(text), Style::Heading); }
    // One row of blocks: pairs of columns and texts in one style, then the next row.
    void line(std::initializer_list<std::pair<const char*, QString>> blocks, Style style) {
        for (const auto& [cols, text] : blocks)
            put(cols, text, style);
        next();
    }

  private:
    Sheet* sheet_;
    int row_;
};

QString text(const QVariantMap& row, const char* field) {
    return valueText(row.value(QLatin1String(field)));
}

QString label(const char* text) {
    return QString::fromUtf8(text);
}

double sumOf(const RowSet& rows, const char* field) {
    return rows.sum(QLatin1String(field)).toDouble();
}

// Rows of a set grouped by one column, each group in the set's order.
QHash<int, QVector<QVariantMap>> groupBy(const RowSet& rows, const char* field) {
    QHash<int, QVector<QVariantMap>> out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantMap m = rows.rowMap(r);
        out[m.value(QLatin1String(field)).toInt()].append(std::move(m));
    }
    return out;
}

void writeHeader(Writer& w, const QVariantMap& gar) {
    w.put("A:CD", label("Сведения о гараже ГСК"), Style::Title, 2);
    w.put("CE:CV", label("Инв.№:") + text(gar, "INV"), Style::BoldValue);
    w.next();
    w.put("CE:CV", label("Гараж №:") + text(gar, "NUMGAR"), Style::BoldValue);
    w.next();
    w.heading("Основные сведения:");
    w.next();
    w.put("A:N", label("Вид гаража:"), Style::Label);
    w.put("O:CV", text(gar, "VIDSTR"), Style::Value);
    w.next();
    w.put("A:N", label("Длина:"), Style::Label);
    w.put("O:AB", text(gar, "DLINA"), Style::Value);
    w.put("AC:AP", label("Ширина:"), Style::Label);
    w.put("AQ:BD", text(gar, "SHIR"), Style::Value);
    w.put("BE:BS", label("Высота:"), Style::Label);
    w.put("BT:CV", text(gar, "VYS"), Style::Value);
    w.next();
    w.heading("Решение о выделении гаража:");
    w.next();
    w.put("A:J", label("№ реш.:"), Style::Label);
    w.put("K:U", text(gar, "RESH"), Style::Value);
    w.put("V:AG", label("Дата реш.:"), Style::Label);
    w.put("AH:AS", text(gar, "DATRESH"), Style::Value);
    w.put("AT:CV", text(gar, "REGORG"), Style::Value);
    w.next();
    w.heading("Владельцы гаража:");
    w.next();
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
    w.next();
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
    w.next();
    w.line({{"A:CV", text(o, "ADRES")}}, Style::Value);
    w.put("A:H", label("Д. тел.:"), Style::Label);
    w.put("I:AN", text(o, "TELDOM"), Style::Value);
    w.put("AO:AV", label("К. тел.:"), Style::Label);
    w.put("AW:CV", text(o, "TELKON"), Style::Value);
    w.next();
    w.heading("Место работы:");
    w.next();
    w.line({{"A:AN", label("Название:")}, {"AO:CJ", label("Адрес:")}, {"CK:CV", label("Телефон:")}},
           Style::Label);
    w.line(
        {{"A:AN", text(o, "RABOTA")}, {"AO:CJ", text(o, "ADRESRAB")}, {"CK:CV", text(o, "TELRAB")}},
        Style::Value);
    w.put("A:M", label("Должность:"), Style::Label);
    w.put("N:CV", text(o, "DOLZN"), Style::Value);
    w.next();
    w.put("A:H", label("Льгота:"), Style::Label);
    w.put("I:AN", text(o, "LGOTA"), Style::Value);
    w.put("AO:AW", label("Продан:"), Style::Label);
    w.put("AX:CV", text(o, "DATOT"), Style::Value);
    w.next();
}

void writePasses(Writer& w, const QVector<QVariantMap>& passes,
                 const QHash<int, QVector<QVariantMap>>& carsByPass) {
    if (passes.isEmpty())
        return;
    w.heading("Сведения о выписанных пропусках:");
    w.next();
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

void writeDues(Writer& w, UnitOfWork& uow, int kodGar) {
    const QVariantMap g{{QStringLiteral("G"), kodGar}};
    const RowSet charges =
        uow.select(QStringLiteral("select * from NACHISL where KOD_GAR=:G order by KOD desc"), g);
    // The payments of all the garage's charges at once, newest first, then by charge.
    const RowSet payments =
        uow.select(QStringLiteral("select p.* from PLATEZ p join NACHISL n on n.KOD=p.KOD_NACH "
                                  "where n.KOD_GAR=:G order by p.KOD desc"),
                   g);
    const QHash<int, QVector<QVariantMap>> byCharge = groupBy(payments, "KOD_NACH");
    w.heading("Членские взносы:");
    w.next();
    for (int r = 0; r < charges.rowCount(); ++r) {
        const QVariantMap c = charges.rowMap(r);
        w.put("A:AL", label("Начисленно по сроку: ") + text(c, "SROK"), Style::Value);
        w.put("AM:BB", text(c, "SUMMA"), Style::Amount);
        w.put("BC:CV", text(c, "NAZN"), Style::Value);
        w.next();
        for (const QVariantMap& p : byCharge.value(c.value(QStringLiteral("KOD")).toInt())) {
            w.put("C:AL",
                  label("Квитанция №:") + text(p, "NUMKV") + QStringLiteral(" от ") +
                      text(p, "DATPL"),
                  Style::Value);
            w.put("AM:BB", text(p, "SUMMA"), Style::Amount);
            w.next();
        }
    }
    const double charged = sumOf(charges, "SUMMA");
    const double paid = sumOf(payments, "SUMMA");
    w.put("A:S", label("Итого начислено:"), Style::Label);
    w.put("T:AH", decimalText(charged), Style::Total);
    w.put("AI:BB", label("Итого уплачено:"), Style::Label);
    w.put("BC:BR", decimalText(paid), Style::Total);
    w.put("BS:CA", label("Долг:"), Style::Label);
    w.put("CB:CV", decimalText(charged - paid), Style::Total);
    w.next();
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

void writeMeter(Writer& w, const ResourceDef& res, const RowSet& readings, const RowSet& payments) {
    w.heading(meterTitle(res.code));
    w.next();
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
    for (int r = 0; r < readings.rowCount(); ++r) {
        const QVariantMap m = readings.rowMap(r);
        left.put("A:N", text(m, "DAT"), Style::Value);
        left.put("O:AA", text(m, "NOVPOK"), Style::Value);
        left.put("AB:AP", text(m, "NACH"), Style::Amount);
        left.next();
    }
    Writer right(w);
    for (int r = 0; r < payments.rowCount(); ++r) {
        const QVariantMap m = payments.rowMap(r);
        right.put("AQ:BB", text(m, "NUMKV"), Style::Value);
        right.put("BC:BO", text(m, "DATPL"), Style::Value);
        right.put("BP:CD", text(m, "SUM_ED"), Style::Value);
        right.put("CE:CV", text(m, "SUMMA"), Style::Amount);
        right.next();
    }
    w = Writer(left.row() > right.row() ? left : right);
    const double charged = sumOf(readings, "NACH");
    const double paid = sumOf(payments, "SUM_ED");
    w.put("A:N", label("Итого:"), Style::Label);
    w.put("AB:AP", decimalText(charged), Style::Total);
    w.put("BP:CD", decimalText(paid), Style::Total);
    w.put("CE:CV", decimalText(charged - paid), Style::Total);
    w.next();
}

void writeMeters(Writer& w, UnitOfWork& uow, int kodGar, const std::array<bool, 4>& meters) {
    if (std::none_of(meters.begin(), meters.end(), [](bool b) { return b; }))
        return;
    const QVariantMap g{{QStringLiteral("G"), kodGar}};
    const RowSet readings = uow.select(
        QStringLiteral("select * from NACHISL_RES where KOD_GAR=:G and TIPRES between 2 and 5 "
                       "order by KOD desc"),
        g);
    const RowSet payments = uow.select(
        QStringLiteral("select * from PLATEZ where KOD_GAR=:G and TIPOPER between 2 and 5 "
                       "order by KOD desc"),
        g);
    for (size_t i = 0; i < kResources.size(); ++i) {
        if (!meters[i])
            continue;
        const ResourceDef& res = kResources[i];
        auto only = [&res](const RowSet& all, const char* typeField) {
            RowSet out;
            for (const QString& c : all.columnNames())
                out.addColumn(c, all.columnType(all.columnIndex(c)));
            const int t = all.columnIndex(QLatin1String(typeField));
            for (int r = 0; r < all.rowCount(); ++r) {
                if (all.value(r, t).toInt() != res.code)
                    continue;
                QVector<QVariant> values;
                for (int c = 0; c < all.columnCount(); ++c)
                    values << all.value(r, c);
                out.appendRow(std::move(values));
            }
            return out;
        };
        writeMeter(w, res, only(readings, "TIPRES"), only(payments, "TIPOPER"));
    }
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

int writeGarageInfo(UnitOfWork& uow, Sheet& sheet, int kodGar, int first,
                    const GarageInfoOptions& options) {
    const QVariantMap g{{QStringLiteral("G"), kodGar}};
    const RowSet garRows = uow.select(QStringLiteral("select * from GAR where KOD=:G"), g);
    const QVariantMap gar = garRows.rowCount() ? garRows.rowMap(0) : QVariantMap();
    Writer w(sheet, first);
    writeHeader(w, gar);

    const RowSet owners =
        uow.select(QStringLiteral("select * from VLAD where KOD_GAR=:G order by DATPR desc"), g);
    QHash<int, QVector<QVariantMap>> passesByOwner;
    QHash<int, QVector<QVariantMap>> carsByPass;
    if (options.passes && owners.rowCount() > 0) {
        passesByOwner = groupBy(
            uow.select(QStringLiteral("select p.* from PROP p join VLAD v on v.KOD=p.KOD_VLAD "
                                      "where v.KOD_GAR=:G order by p.DATOT desc"),
                       g),
            "KOD_VLAD");
        carsByPass = groupBy(
            uow.select(QStringLiteral("select a.* from AVTO a join PROP p on p.KOD=a.KOD_PROP "
                                      "join VLAD v on v.KOD=p.KOD_VLAD where v.KOD_GAR=:G "
                                      "order by a.KOD"),
                       g),
            "KOD_PROP");
    }
    for (int r = 0; r < owners.rowCount(); ++r) {
        const QVariantMap o = owners.rowMap(r);
        writeOwner(w, o);
        if (options.passes)
            writePasses(w, passesByOwner.value(o.value(QStringLiteral("KOD")).toInt()), carsByPass);
    }
    if (options.dues)
        writeDues(w, uow, kodGar);
    writeMeters(w, uow, kodGar, options.meters);
    return w.row();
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

    Sheet sheet;
    sheet.setColumnWidth(1, kLastColumn, kHalfCharacter);
    progress.setTotal(garages.size());
    int next = 1;
    Outcome failed = guarded([&] {
        session.tdm.readOnly([&](UnitOfWork& uow) {
            for (int kod : garages) {
                if (progress.cancelled())
                    break;
                run.failedGarage = kod;
                next = writeGarageInfo(uow, sheet, kod, next, options);
                sheet.addPageBreak(next);  // the next garage starts a new page
                run.failedGarage.reset();
                progress.setDone(++run.written);
            }
            return 0;
        });
    });
    const Outcome saved =
        run.written > 0 || !failed.hasMessage()
            ? saveAndOpenSheet(session, sheet, QStringLiteral("Сведения о гаражах"))
            : Outcome{};
    run.outcome = failed.hasMessage() ? Outcome::error(QString::fromUtf8(kSheetFailed)) : saved;
    return run;
}
