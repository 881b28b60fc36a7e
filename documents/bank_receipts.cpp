#include "documents/bank_receipts.h"

#include "core/clock.h"
#include "core/progress.h"
#include "core/session.h"
#include "data/balances.h"
#include "data/datasets.h"
#include "data/fb/db_error.h"
#include "data/formatting.h"
#include "data/resources.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"
#include "documents/document_output.h"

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

QString numbered(const char* prefix, int i, const char* suffix = "") {
    return QString::fromUtf8(prefix) + QString::number(i) + QString::fromUtf8(suffix);
}

QString lineKey(const char* name, int i, int k) {
    return QStringLiteral("#%1_%2_%3#").arg(QString::fromUtf8(name)).arg(i).arg(k);
}

// The region of rows between two markers, its row template repeated count times with
// "_m" numbered 1, 2, ... in each copy.
bool repeatRows(RtfDocument& block, const QString& from, const QString& to, int count) {
    const auto start = block.find(from);
    const auto end = start ? block.find(to, start->first) : std::nullopt;
    if (!start || !end || block.depthChange(start->first, end->first) != 0)
        return false;
    const RtfDocument row = block.span(start->first, end->first);
    RtfDocument rows;
    for (int j = 1; j <= count; ++j) {
        RtfDocument copy = row;
        copy.replaceAll(QStringLiteral("_m"), u'_' + QString::number(j));
        rows.append(copy);
    }
    block.replaceSpan(start->first, end->first, rows);
    return true;
}

}  // namespace

QList<DebtLine> garageDebtLines(UnitOfWork& uow, int kodGar, const PriceCache& prices) {
    QList<DebtLine> lines;
    const RowSet charges = uow.select(kUnpaidChargesSql, {{QStringLiteral("KOD_GAR"), kodGar}});
    for (int row = 0; row < charges.rowCount(); ++row) {
        const double dlg = charges.value(row, QStringLiteral("DLG")).toDouble();
        if (settledBalance(dlg) > 0)
            lines.append({textOf(charges.value(row, QStringLiteral("NAZN"))), dlg});
    }
    for (const ResourceDef& r : kResources) {
        const double balance = settledBalance(Energ_Dolg(uow, kodGar, r.code));
        if (balance >= 0)
            continue;
        const double units = -balance;
        lines.append({QStringLiteral("Оплата ") + decimalText(units) + QStringLiteral(" (ед.) ") +
                          QString::fromUtf8(r.genitive),
                      prices.forResource(r.code) * units});
    }
    return lines;
}

ReceiptGarage receiptGarage(UnitOfWork& uow, int kodGar, const PriceCache& prices) {
    ReceiptGarage g;
    g.numGar = textOf(uow.scalar(QStringLiteral("select NUMGAR from GAR where KOD=:KOD"),
                                 {{QStringLiteral("KOD"), kodGar}}));
    const RowSet owners = uow.select(ds::VldTab().selectSql, {{QStringLiteral("KOD_GAR"), kodGar}});
    if (owners.rowCount() > 0) {
        int chosen = 0;
        for (int row = 0; row < owners.rowCount(); ++row)
            if (owners.value(row, QStringLiteral("OTV")).toInt() == 1) {
                chosen = row;
                break;
            }
        g.fio = textOf(owners.value(chosen, QStringLiteral("FIO")));
        g.adres = textOf(owners.value(chosen, QStringLiteral("ADRES")));
    }
    g.lines = garageDebtLines(uow, kodGar, prices);
    return g;
}

bool BankReceiptTemplate::parse(RtfDocument document) {
    const auto start = document.find(QStringLiteral("#START_n"));
    const auto end = start ? document.find(QStringLiteral("#END_n"), start->first) : std::nullopt;
    if (!start || !end || document.depthChange(start->first, end->last) != 0)
        return false;
    RtfDocument block = document.span(start->first, end->last);
    // Both regions must be there and repeatable.
    RtfDocument probe = block;
    if (!repeatRows(probe, QStringLiteral("##1_n"), QStringLiteral("##2_n"), 1) ||
        !repeatRows(probe, QStringLiteral("##3_n"), QStringLiteral("##4_n"), 1))
        return false;
    head_ = document.span(0, start->first);
    tail_ = document.span(end->last, document.tokenCount());
    block_ = std::move(block);
    return true;
}

RtfDocument BankReceiptTemplate::receipt(int i, const ReceiptGarage& garage,
                                         const QList<RtfReplacement>& org,
                                         const QDate& today) const {
    RtfDocument block = block_;
    block.replaceAll(QStringLiteral("_n"), u'_' + QString::number(i));
    const int rows = qMax(1, int(garage.lines.size()));
    repeatRows(block, numbered("##1_", i), numbered("##2_", i), rows);
    repeatRows(block, numbered("##3_", i), numbered("##4_", i), rows);

    QList<RtfReplacement> values;
    for (const RtfReplacement& v : org)
        values.append({QStringLiteral("#%1_%2#").arg(v.first).arg(i), v.second});
    values.append({numbered("#fiok_", i, "#"), garage.fio});
    values.append({numbered("#adres_", i, "#"), garage.adres});
    values.append({numbered("#nomer_", i, "#"), garage.numGar});
    double total = 0;
    const QString date = dateText(today);
    for (int k = 1; k <= garage.lines.size(); ++k) {
        const DebtLine& line = garage.lines[k - 1];
        values.append({lineKey("nazn", i, k), line.nazn});
        values.append({lineKey("platdata", i, k), date});
        values.append({lineKey("sum", i, k), decimalText(line.amount)});
        total += line.amount;
    }
    if (garage.lines.isEmpty())
        for (const char* name : {"nazn", "platdata", "sum"})
            values.append({lineKey(name, i, 1), QString()});
    values.append({numbered("#itog_", i, "#"), decimalText(total)});
    for (const char* marker : {"#START_", "#END_", "##1_", "##2_", "##3_", "##4_"})
        values.append({numbered(marker, i), QString()});
    block.replaceAll(values);
    return block;
}

BankReceiptsRun printBankReceipts(Session& session, const QList<int>& garages, Progress& progress) {
    BankReceiptsRun run;
    run.outcome = checkRight(session.prv, Right::ZK, kLevelView);
    if (run.outcome.hasMessage())
        return run;
    if (garages.isEmpty()) {
        run.outcome = Outcome::information(QString::fromUtf8(kChooseRowsMessage));
        return run;
    }
    RtfDocument document;
    BankReceiptTemplate form;
    if (!document.load(
            templatePath(session.trueCurrentDir, QString::fromUtf8(kBankReceiptsTemplate))) ||
        !form.parse(std::move(document))) {
        run.outcome = Outcome::error(QString::fromUtf8(kTemplateOpenFailedMessage));
        return run;
    }

    const QDate today = session.clock.today();
    QByteArray out = form.head().source();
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
            for (int i = 1; i <= garages.size(); ++i) {
                run.stoppedAt = garages[i - 1];
                const ReceiptGarage garage = receiptGarage(uow, garages[i - 1], prices);
                if (i > 1)
                    out += "\\page ";
                out += form.receipt(i, garage, org, today).source();
                progress.setDone(i);
            }
            run.stoppedAt.reset();
            return 0;
        });
    } catch (const fb::DbError&) {
        run.outcome = Outcome::error(QString::fromUtf8(kPrepareFailedMessage));
    }
    out += form.tail().source();

    const QString name =
        QStringLiteral("Kvit_") + fileStamp(session.clock.now()) + QStringLiteral(".rtf");
    run.path = exportPath(session.trueCurrentDir, name);
    const Outcome saved = saveAndOpen(out, run.path, session.shell);
    if (saved.kind == Outcome::Kind::Error)
        run.path.clear();
    if (!run.outcome.hasMessage())
        run.outcome = saved;
    else if (saved.hasMessage())
        run.outcome.message += u'\n' + saved.message;
    return run;
}
