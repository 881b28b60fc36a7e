/*
 * Turns one payment into a filled cash receipt order. receiptFill reads the payment, with its
 * charge's purpose and garage number, and the organisation's row in one guarded step. It checks
 * that the amount can be said in words and builds the placeholder values in a fixed order.
 * PrintKvit loads the template that receiptFill names, replaces the placeholders, and saves and
 * opens the result under a name made of the order number and the clock.
 */
#include "documents/receipt_order.h"

#include <QLocale>
#include <cmath>
#include "card/card_commands.h"
#include "cash/cash_texts.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/tdm.h"
#include "documents/document_output.h"
#include "documents/money_texts.h"
#include "documents/sum_in_words.h"

namespace {

// Left joins keep a payment that has no charge or no garage: NAZN and NUMGAR then come back null
// instead of the row being lost.
const QString kPaymentSql = QStringLiteral(
    "select p.SUMMA, p.NUMPP, p.DATPL, p.SUM_ED, p.TIPOPER, p.NAZ, n.NAZN, g.NUMGAR\n"
    "from PLATEZ p\n"
    "left join NACHISL n on n.KOD=p.KOD_NACH\n"
    "left join GAR g on g.KOD=p.KOD_GAR\n"
    "where p.KOD=:KOD");

// The payment's moment as the order prints it: the short date, and the time unless it is
// midnight.
QString momentText(const QVariant& datpl) {
    // A null or unreadable DATPL gives an invalid QDateTime and so an empty #Kdata#.
    const QDateTime at = datpl.toDateTime();
    if (!at.isValid())
        return QString();
    const QLocale locale;
    // The default locale picks the date format. A payment at 12:30:00 gets " 12:30:00" after the
    // date, while one at exactly midnight prints the date alone.
    QString text = locale.toString(at.date(), QLocale::ShortFormat);
    if (at.time() != QTime(0, 0))
        text += u' ' + at.time().toString(QStringLiteral("hh:mm:ss"));
    return text;
}

QString purposeOf(const ReceiptRequest& request, const QVariantMap& p) {
    // Journal receipts take the operation type, garage and note from the payment row. Card
    // receipts use the tab's kind and the garage number the card supplied, with no note.
    if (request.kind == 0)
        return journalPurposeText(
            p.value(QStringLiteral("TIPOPER")).toInt(), p.value(QStringLiteral("NAZN")),
            p.value(QStringLiteral("NUMGAR")), p.value(QStringLiteral("SUM_ED")),
            p.value(QStringLiteral("NAZ")));
    return journalPurposeText(request.kind, p.value(QStringLiteral("NAZN")), request.numGar,
                              p.value(QStringLiteral("SUM_ED")), QVariant());
}

}  // namespace

Result<ReceiptFill> receiptFill(Session& session, const ReceiptRequest& request) {
    struct Read {
        QVariantMap payment;
        QVariantMap org;
    };
    const Result<Read> read = guarded([&] {
        const RowSet rows =
            session.tdm.select(kPaymentSql, {{QStringLiteral("KOD"), request.paymentKod}});
        // An empty map stands for a payment that is gone. It is checked after the guarded read, so
        // a vanished row gives kRowGoneMessage and not a database error.
        return Read{rows.rowCount() ? rows.rowMap(0) : QVariantMap(),
                    session.tdm.rowByKod(ds::MDat(), 1)};
    });
    if (!read)
        return Result<ReceiptFill>::failed(read.outcome);
    if (read->payment.isEmpty())
        return Result<ReceiptFill>::failed(Outcome::warning(QString::fromUtf8(kRowGoneMessage)));

    const QVariantMap& p = read->payment;
    const QVariantMap& org = read->org;
    const double summa = p.value(QStringLiteral("SUMMA")).toDouble();
    // The amount is rounded to kopecks before the sign is dropped, so SUMMA -1500.004 prints as
    // 1500.00. The sign only chooses the template below.
    const double amount = std::fabs(roundedToKopecks(summa));
    if (!sayableInWords(amount))
        return Result<ReceiptFill>::failed(Outcome::warning(
            QString::fromUtf8(kTooLargeForWordsMessage).arg(QStringLiteral("платежа"))));
    const QVariant numpp = p.value(QStringLiteral("NUMPP"));

    ReceiptFill fill;
    // A zero amount is not above zero, so it gets the expense template.
    fill.templateName =
        QString::fromUtf8(summa > 0 ? kReceiptIncomeTemplate : kReceiptExpenseTemplate);
    const auto text = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    // The order of this list matters: PrintKvit takes the order number from index 6, which is
    // #KN#.
    fill.values = {
        {QStringLiteral("#MainName#"), text(org.value(QStringLiteral("NAIM")))},
        {QStringLiteral("#Obux#"), text(org.value(QStringLiteral("GLBUH")))},
        {QStringLiteral("#Kas#"), text(org.value(QStringLiteral("KASSIR")))},
        {QStringLiteral("#Ruk#"), text(org.value(QStringLiteral("RUK")))},
        {QStringLiteral("#Knds#"), QStringLiteral("без налога (НДС).")},
        {QStringLiteral("#Vld#"), request.payer},
        {QStringLiteral("#KN#"), numpp.isNull() ? QString() : QString::number(numpp.toLongLong())},
        {QStringLiteral("#Kdata#"), momentText(p.value(QStringLiteral("DATPL")))},
        {QStringLiteral("#Oosn#"), purposeOf(request, p)},
        {QStringLiteral("#Osumma#"), groupedMoneyText(amount)},
        {QStringLiteral("#Ksumma#"), rublesKopecksText(amount)},
        {QStringLiteral("#KsummaP#"), sumInWordsCapitalized(amount)},
    };
    return Result<ReceiptFill>::of(std::move(fill));
}

Outcome PrintKvit(Session& session, const ReceiptRequest& request) {
    const Result<ReceiptFill> fill = receiptFill(session, request);
    if (!fill)
        return fill.outcome;
    RtfDocument doc;
    if (!doc.load(templatePath(session.trueCurrentDir, fill->templateName)))
        return Outcome::error(QString::fromUtf8(kExportFailedMessage));
    doc.replaceAll(fill->values);
    // Index 6 is #KN# as printed. Reordering receiptFill's list would put another value into the
    // file name.
    const QString& numpp = fill->values.at(6).second;
    // fileNamePart turns an order number such as "12/3" into "12_3", so it cannot make a folder.
    // The name comes out as "KO_12_3_<stamp>.rtf".
    const QString name = QStringLiteral("KO_") + fileNamePart(numpp) + u'_' +
                         fileStamp(session.clock.now()) + QStringLiteral(".rtf");
    return saveAndOpen(doc.source(), exportPath(session.trueCurrentDir, name), session.shell);
}
