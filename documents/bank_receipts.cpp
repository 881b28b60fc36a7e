#include "documents/bank_receipts.h"

#include "core/clock.h"
#include "core/guarded.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/balance_sql.h"
#include "data/balances.h"
#include "data/datasets.h"
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "data/formatting.h"
#include "data/progress.h"
#include "data/resources.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"
#include "documents/document_output.h"
#include "documents/growing_document.h"

#include <QFile>

namespace {

// Each dues charge not yet paid in full is a line of its own: two charges alike in term,
// sum and purpose are two debts.
const QString kUnpaidChargesSql = QStringLiteral(
    "select n.SROK, n.SUMMA, n.NAZN, sum(p.SUMMA) as SM, "
    "(n.SUMMA-COALESCE(sum(p.SUMMA),0)) as DLG\n"
    "from NACHISL n left join PLATEZ p on p.KOD_NACH=n.KOD\n"
    "where n.KOD_GAR=:KOD_GAR\n"
    "group by n.KOD, n.SROK, n.SUMMA, n.NAZN\n"
    "having (n.SUMMA-COALESCE(sum(p.SUMMA),0))>0\n"
    "order by n.SROK, n.KOD");

QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// The garage's number and its four resource balances in one statement.
QString garageSql() {
    QString sql = QStringLiteral("select g.NUMGAR");
    for (const ResourceDef& r : kResources)
        sql += QStringLiteral(",\n") + resourceBalanceSql(r.code, QStringLiteral("g.KOD")) +
               QStringLiteral(" as B%1").arg(r.code);
    return sql + QStringLiteral("\nfrom GAR g where g.KOD=:KOD_GAR");
}

}  // namespace

struct ReceiptGarageReader::Statements {
    explicit Statements(fb::Transaction& tx)
        : garage(tx, garageSql()),
          owners(tx, ds::VldTab().selectSql),
          charges(tx, kUnpaidChargesSql) {}

    fb::Statement garage;
    fb::Statement owners;
    fb::Statement charges;
};

ReceiptGarageReader::ReceiptGarageReader(UnitOfWork& uow, const PriceCache& prices)
    : st_(std::make_unique<Statements>(uow.transaction())), prices_(prices) {}

ReceiptGarageReader::~ReceiptGarageReader() = default;

ReceiptGarage ReceiptGarageReader::read(int kodGar) {
    const QString key = QStringLiteral("KOD_GAR");
    ReceiptGarage g;

    // The responsible owner, else the first in the list's order (newest acquisition).
    st_->owners.bind(key, kodGar);
    bool chosen = false;
    while (st_->owners.next()) {
        const bool responsible = st_->owners.value(QStringLiteral("OTV")).toInt() == 1;
        if (!chosen || responsible) {
            g.fio = textOf(st_->owners.value(QStringLiteral("FIO")));
            g.adres = textOf(st_->owners.value(QStringLiteral("ADRES")));
        }
        chosen = true;
        if (responsible) {
            st_->owners.close();
            break;
        }
    }

    st_->charges.bind(key, kodGar);
    while (st_->charges.next()) {
        const double dlg = st_->charges.value(QStringLiteral("DLG")).toDouble();
        if (settledBalance(dlg) > 0)
            g.lines.append({textOf(st_->charges.value(QStringLiteral("NAZN"))), dlg});
    }

    st_->garage.bind(key, kodGar);
    if (st_->garage.next()) {
        g.numGar = textOf(st_->garage.value(QStringLiteral("NUMGAR")));
        for (const ResourceDef& r : kResources) {
            const double balance =
                settledBalance(st_->garage.value(QStringLiteral("B%1").arg(r.code)).toDouble());
            if (balance >= 0)
                continue;
            const double units = -balance;
            g.lines.append({QStringLiteral("Оплата ") + unitsText(units) +
                                QStringLiteral(" (ед.) ") + QString::fromUtf8(r.genitive),
                            prices_.forResource(r.code) * units});
        }
        st_->garage.close();
    }
    return g;
}

bool BankReceiptTemplate::parse(const RtfDocument& document) {
    const auto start = document.find(QStringLiteral("#START_n"));
    const auto end = start ? document.find(QStringLiteral("#END_n"), start->first) : std::nullopt;
    if (!start || !end || document.depthChange(start->first, end->last) != 0)
        return false;
    const RtfDocument block = document.span(start->first, end->last);
    std::optional<RtfDocument::Found> marks[4];
    int from = 0;
    for (int k = 0; k < 4; ++k) {
        marks[k] = block.find(QStringLiteral("##%1_n").arg(k + 1), from);
        if (!marks[k])
            return false;
        from = marks[k]->first;
    }
    // A marker at the head of its row stands for the whole row.
    int cut[4];
    for (int k = 0; k < 4; ++k)
        cut[k] = block.rowStart(marks[k]->first);
    // A row template goes in again and again: it must close every group it opens.
    if (block.depthChange(cut[0], cut[1]) != 0 || block.depthChange(cut[2], cut[3]) != 0)
        return false;
    head_ = document.span(0, start->first);
    tail_ = document.span(end->last, document.tokenCount());
    before_ = block.span(0, cut[0]);
    rows1_ = block.span(cut[0], cut[1]);
    between_ = block.span(cut[1], cut[2]);
    rows2_ = block.span(cut[2], cut[3]);
    after_ = block.span(cut[3], block.tokenCount());
    return true;
}

void BankReceiptTemplate::appendReceipt(QByteArray& out, int i, const ReceiptGarage& garage,
                                        const QList<RtfReplacement>& org,
                                        const QDate& today) const {
    // The template's own forms are filled at once; any other "_n" (and "_m" in a row) is
    // numbered as the receipt (and the row) it belongs to.
    QList<RtfReplacement> values;
    for (const RtfReplacement& v : org)
        values.append({QStringLiteral("#%1_n#").arg(v.first), v.second});
    values.append({QStringLiteral("#fiok_n#"), garage.fio});
    values.append({QStringLiteral("#adres_n#"), garage.adres});
    values.append({QStringLiteral("#nomer_n#"), garage.numGar});
    double total = 0;
    for (const DebtLine& line : garage.lines)
        total += line.amount;
    values.append({QStringLiteral("#itog_n#"), groupedMoneyText(total)});
    for (const char* marker : {"#START_n", "#END_n", "##1_n", "##2_n", "##3_n", "##4_n"})
        values.append({QString::fromUtf8(marker), QString()});
    values.append({QStringLiteral("_n"), u'_' + QString::number(i)});

    // Rows: one for every line, a single blank one when there is none.
    const QString date = dateText(today);
    const int rows = qMax(1, int(garage.lines.size()));
    std::vector<QList<RtfReplacement>> rowValues;
    for (int k = 1; k <= rows; ++k) {
        QList<RtfReplacement> row = values;
        const bool blank = garage.lines.isEmpty();
        const DebtLine line = blank ? DebtLine() : garage.lines[k - 1];
        row.append({QStringLiteral("#nazn_n_m#"), line.nazn});
        row.append({QStringLiteral("#platdata_n_m#"), blank ? QString() : date});
        row.append(
            {QStringLiteral("#sum_n_m#"), blank ? QString() : groupedMoneyText(line.amount)});
        row.append({QStringLiteral("_m"), u'_' + QString::number(k)});
        rowValues.push_back(std::move(row));
    }

    before_.appendReplaced(out, values);
    for (const auto& row : rowValues)
        rows1_.appendReplaced(out, row);
    between_.appendReplaced(out, values);
    for (const auto& row : rowValues)
        rows2_.appendReplaced(out, row);
    after_.appendReplaced(out, values);
}

namespace {

// Receipts written to the disk, and their garages marked done, at a time: few enough that a
// resumed run repeats little, enough that flushing to the disk costs little.
constexpr int kReceiptsPerCheckpoint = 25;

// The template, or the run's message when it cannot be read.
std::optional<BankReceiptTemplate> loadReceiptTemplate(Session& session, Outcome& outcome) {
    RtfDocument document;
    BankReceiptTemplate form;
    if (!document.load(
            templatePath(session.trueCurrentDir, QString::fromUtf8(kBankReceiptsTemplate))) ||
        !form.parse(document)) {
        outcome = Outcome::error(QString::fromUtf8(kTemplateOpenFailedMessage));
        return std::nullopt;
    }
    return form;
}

// Writes a receipt for each garage into a new document: the document on disk is whole after
// every checkpoint, and the garages in it are marked done in the run (0: no record) only then.
// The run is closed at the end, however it ended, and the document opened.
BankReceiptsRun writeReceipts(Session& session, const BankReceiptTemplate& form, int runKod,
                              const QList<int>& garages, Progress& progress) {
    BankReceiptsRun run;
    const QDate today = session.clock.today();
    const QString name =
        QStringLiteral("Kvit_") + fileStamp(session.clock.now()) + QStringLiteral(".rtf");
    run.path = exportPath(session.trueCurrentDir, name);
    GrowingDocument file;
    if (run.path.isEmpty() || !file.create(run.path, form.head().source(), form.tail().source())) {
        run.path.clear();
        run.outcome = Outcome::error(QString::fromUtf8(kExportFailedMessage));
    }
    bool writeFailed = false;
    QByteArray made;  // receipts since the last checkpoint
    QList<int> madeFor;
    // The receipts made go to the disk, then their garages are marked done together with
    // where the document now ends.
    const auto checkpoint = [&]() -> bool {
        if (run.outcome.hasMessage())
            return false;
        if (!file.append(made)) {
            run.outcome = Outcome::error(QString::fromUtf8(kExportFailedMessage));
            writeFailed = true;
            return false;
        }
        if (runKod)
            run.outcome = guarded([&] {
                session.tdm.unitOfWork([&](UnitOfWork& uow) {
                    for (int kodGar : madeFor)
                        markBulkGarageDone(uow, runKod, kodGar, run.path, file.end());
                });
            });
        made.clear();
        madeFor.clear();
        return !run.outcome.hasMessage();
    };
    if (runKod && !run.outcome.hasMessage())  // the record learns of the document first
        run.outcome = guarded([&] {
            session.tdm.unitOfWork(
                [&](UnitOfWork& uow) { markBulkDocument(uow, runKod, run.path, file.end()); });
        });

    progress.setTotal(int(garages.size()));
    try {
        session.tdm.readOnly([&](UnitOfWork& uow) {
            const QVariantMap mdat = uow.select(ds::MDat().selectSql).rowMap(0);
            const QList<RtfReplacement> org{
                {QStringLiteral("nameorg"), textOf(mdat.value(QStringLiteral("NAIM")))},
                {QStringLiteral("inn"), textOf(mdat.value(QStringLiteral("INN")))},
                {QStringLiteral("bank"), textOf(mdat.value(QStringLiteral("BDATA")))}};
            session.tdm.reopenPrices();
            const PriceCache prices = session.tdm.prices();
            ReceiptGarageReader reader(uow, prices);
            for (int i = 1; i <= garages.size() && !run.outcome.hasMessage(); ++i) {
                run.stoppedAt = garages[i - 1];
                const ReceiptGarage garage = reader.read(garages[i - 1]);
                if (i > 1)
                    made += "\\par\\page ";
                form.appendReceipt(made, i, garage, org, today);
                madeFor << garages[i - 1];
                progress.setDone(i);
                if (madeFor.size() == kReceiptsPerCheckpoint && !checkpoint())
                    return 0;
            }
            if (!madeFor.isEmpty() && !checkpoint())
                return 0;
            run.stoppedAt.reset();
            return 0;
        });
    } catch (const fb::DbError&) {
        run.outcome = Outcome::error(QString::fromUtf8(kPrepareFailedMessage));
        if (!madeFor.isEmpty()) {
            // The receipts made before the failure are kept, as a whole document.
            Outcome failed = run.outcome;
            run.outcome = Outcome::ok();
            checkpoint();
            run.outcome = failed;
        }
    }
    if (runKod)
        closeInterruptedRun(session, runKod);  // a failure here leaves it to be offered again
    if (writeFailed)
        run.path.clear();
    if (run.path.isEmpty())
        return run;
    const Outcome opened = openSaved(run.path, session.shell);
    run.outcome.savedFile = opened.savedFile;  // the file is named even beside a message
    if (!run.outcome.hasMessage())
        run.outcome = opened;
    else if (opened.hasMessage())
        run.outcome.message += u'\n' + opened.message;
    return run;
}

}  // namespace

BankReceiptsRun printBankReceipts(Session& session, const QList<int>& garages, Progress& progress,
                                  RunRecord record) {
    BankReceiptsRun run;
    run.outcome = checkRight(session.prv, Right::ZK, kLevelView);
    if (run.outcome.hasMessage())
        return run;
    if (garages.isEmpty()) {
        run.outcome = Outcome::information(QString::fromUtf8(kChooseRowsMessage));
        return run;
    }
    const std::optional<BankReceiptTemplate> form = loadReceiptTemplate(session, run.outcome);
    if (!form)
        return run;
    BulkRun rec;
    rec.kind = BulkKind::Receipts;
    rec.srok = QDateTime(session.clock.today(), QTime(0, 0));
    run.outcome = startRecordedRun(session, rec, garages, record);
    if (run.outcome.hasMessage())
        return run;
    return writeReceipts(session, *form, rec.kod, garages, progress);
}

Result<std::optional<InterruptedRun>> interruptedReceipts(Session& session) {
    if (checkRight(session.prv, Right::ZK, kLevelView).hasMessage())
        return Result<std::optional<InterruptedRun>>::of(std::nullopt);  // not his to go on with
    return interruptedRun(session, BulkKind::Receipts);
}

BankReceiptsRun resumeBankReceipts(Session& session, const InterruptedRun& found,
                                   Progress& progress) {
    BankReceiptsRun run;
    run.outcome = checkRight(session.prv, Right::ZK, kLevelView);
    if (run.outcome.hasMessage())
        return run;
    const std::optional<BankReceiptTemplate> form = loadReceiptTemplate(session, run.outcome);
    if (!form)
        return run;
    // A document cut short keeps exactly the receipts the record counts as done; one without
    // any is of no use.
    for (const RunDocument& document : found.run.documents) {
        if (document.garages == 0)
            QFile::remove(document.path);
        else
            cutBackDocument(document.path, document.end, form->tail().source());
    }
    return writeReceipts(session, *form, found.run.kod, found.left, progress);
}
