/*
 * Backs the ownership-transfer dialog. openTransfer checks the register right and that the garage
 * is saved, then reads the seller's name and the two directories. contractFill turns the typed
 * input plus the seller, garage and organisation rows into template placeholders and a file name.
 * printContract loads the RTF template, replaces the placeholders, then saves and opens the
 * result. acceptTransfer hands the new owner and the seller to acceptOwnerTakingOver. The price is
 * parsed once in priceOf, so the figures and the words in the contract come from the same rounded
 * value.
 */
#include "documents/transfer_commands.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include "card/card_commands.h"
#include "core/bad_input.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/directory_names.h"
#include "data/formatting.h"
#include "data/tdm.h"
#include "data/typed_values.h"
#include "documents/document_output.h"
#include "documents/money_texts.h"
#include "documents/sum_in_words.h"

namespace {

// A null value gives an empty string, so missing columns (or the empty seller row when sellerKod
// is 0) fill their placeholders with nothing.
QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// The price as typed, with a dot or a comma before the kopecks whatever the locale. A
// price the words cannot say fails with its own message; anything else that is no number
// is refused as a bad input. Both name "Сумма продажи", where the focus goes.
Result<double> priceOf(const QString& typed) {
    // Both '.' and ',' become the locale's decimal point before reading, so "12,50" and "12.50"
    // both read as 12.5 whatever the locale.
    QString text = typed.trimmed();
    const QString separator = QLocale().decimalPoint();
    text.replace(u'.', separator).replace(u',', separator);
    const QString caption = QStringLiteral("Сумма продажи");
    Outcome tooLarge = Outcome::warning(
        QString::fromUtf8(kTooLargeForWordsMessage).arg(QStringLiteral("продажи")));
    tooLarge.field = caption;
    double v = 0;
    // A refused text made only of digits with at most one separator, and longer than one
    // character, is reported as too large. A lone "," or any letter gives the bad-input message
    // instead.
    if (!readDecimal(text, v)) {
        // Digits too many for any number (a pasted account number) are a price too large.
        const bool digitsOnly = !text.isEmpty() && text.count(separator) <= 1 &&
                                std::all_of(text.begin(), text.end(), [&](QChar c) {
                                    return c.isDigit() || QString(c) == separator;
                                });
        return Result<double>::failed(digitsOnly && text.size() > 1 ? tooLarge : badInput(caption));
    }
    // Figures and words tell the same sum: both come from the price rounded to kopecks.
    const double sum = roundedToKopecks(v);
    if (!sayableInWords(sum))
        return Result<double>::failed(tooLarge);
    return Result<double>::of(sum);
}

}  // namespace

Result<TransferDialog> openTransfer(Session& session, GarageState state,
                                    std::optional<int> sellerKod) {
    // The right is checked first and the saved state second. Only then are tables read inside
    // guarded, so a refused or unsaved opening touches no table.
    const Outcome refused = checkRight(session.prv, Right::ZG, editLevel(Right::ZG));
    if (refused.hasMessage())
        return Result<TransferDialog>::failed(refused);
    if (state != GarageState::Saved)
        return Result<TransferDialog>::failed(
            Outcome::information(QString::fromUtf8(kSaveGarageFirstMessage)));
    return guarded([&] {
        TransferDialog dialog;
        // Without a seller the key is 0 and sellerFio stays empty.
        dialog.sellerKod = sellerKod.value_or(0);
        if (sellerKod)
            dialog.sellerFio =
                textOf(session.tdm.rowByKod(ds::VldTab(), *sellerKod).value(QStringLiteral("FIO")));
        dialog.benefits = directoryNames(session.tdm, ds::Spr_L());
        dialog.ways = directoryNames(session.tdm, ds::Spr_VP());
        return dialog;
    });
}

Result<ContractFill> contractFill(Session& session, Contract contract, const TransferInput& input) {
    // The price is parsed before any row is read, so a bad price fails without database work.
    const Result<double> price = priceOf(input.price);
    if (!price)
        return Result<ContractFill>::failed(price.outcome);
    struct Rows {
        QVariantMap seller, garage, org;
    };
    // All three reads run in one guarded call, and any failure returns its outcome. The
    // organisation is the first row of MDAT.
    const Result<Rows> rows = guarded([&] {
        return Rows{
            input.sellerKod ? session.tdm.rowByKod(ds::VldTab(), input.sellerKod) : QVariantMap(),
            session.tdm.rowByKod(ds::Gar(), session.kodGar),
            session.tdm.select(QStringLiteral("select * from MDAT")).rowMap(0)};
    });
    if (!rows)
        return Result<ContractFill>::failed(rows.outcome);
    const QVariantMap& seller = rows->seller;
    const QVariantMap& garage = rows->garage;
    const OwnerInput& buyer = input.owner;

    const QVariant pasVyd1 = seller.value(QStringLiteral("PASVYD"));
    // The issue date is written in the locale's short format, then a space, then the issuer. With
    // both missing the value is a single space, and the buyer's vyd2 behaves the same.
    const QString vyd1 =
        (pasVyd1.isNull() ? QString()
                          : QLocale().toString(pasVyd1.toDateTime().date(), QLocale::ShortFormat)) +
        u' ' + textOf(seller.value(QStringLiteral("PASVYDKEM")));
    const QString vyd2 =
        (buyer.pasVyd ? dateText(*buyer.pasVyd) : QString()) + u' ' + buyer.pasVydKem;
    // Length times width, for example 6 × 4 gives 24. A missing column reads as 0, which makes the
    // area 0.
    const double area = garage.value(QStringLiteral("DLINA")).toDouble() *
                        garage.value(QStringLiteral("SHIR")).toDouble();
    const double sum = *price;

    ContractFill fill;
    // Both templates get the same placeholder list; only the template and the file-name prefix
    // depend on the contract.
    fill.templateName = QString::fromUtf8(contract == Contract::Sale ? kSaleContractTemplate
                                                                     : kGiftContractTemplate);
    fill.values = {
        {QStringLiteral("#City#"), input.city},
        {QStringLiteral("#Data#"), buyer.datPr ? dateText(*buyer.datPr) : QString()},
        {QStringLiteral("#Fio1#"), textOf(seller.value(QStringLiteral("FIO")))},
        {QStringLiteral("#Pasp1#"), textOf(seller.value(QStringLiteral("NUMPAS")))},
        {QStringLiteral("#Vyd1#"), vyd1},
        {QStringLiteral("#Adr1#"), textOf(seller.value(QStringLiteral("ADRES")))},
        {QStringLiteral("#Fio2#"), buyer.fio},
        {QStringLiteral("#Pasp2#"), buyer.numPas},
        {QStringLiteral("#Vyd2#"), vyd2},
        {QStringLiteral("#Adr2#"), buyer.adres},
        {QStringLiteral("#Pl#"), decimalText(area)},
        {QStringLiteral("#NumGar#"), textOf(garage.value(QStringLiteral("NUMGAR")))},
        {QStringLiteral("#Stroen#"), textOf(garage.value(QStringLiteral("VIDSTR")))},
        {QStringLiteral("#Gsk#"), textOf(rows->org.value(QStringLiteral("NAIM")))},
        {QStringLiteral("#GskAdr#"), textOf(rows->org.value(QStringLiteral("FAKADR")))},
    };
    // grounds[0] to grounds[5] fill #Osn1# to #Osn6#.
    for (int k = 0; k < 6; ++k)
        fill.values.append({QStringLiteral("#Osn%1#").arg(k + 1), input.grounds[size_t(k)]});
    // The figures and the words are written from the same rounded sum.
    fill.values.append({QStringLiteral("#Sum#"), rublesKopecksText(sum)});
    fill.values.append({QStringLiteral("#SumProp#"), sumInWordsCapitalized(sum)});

    // The name joins the prefix, the garage number, the seller, the buyer and a stamp from the
    // session clock, with each part passed through fileNamePart and the .doc extension appended.
    fill.fileName =
        QString::fromUtf8(contract == Contract::Sale ? "ДКП Гараж_" : "Договор дарения Гараж_") +
        fileNamePart(textOf(garage.value(QStringLiteral("NUMGAR")))) + u'_' +
        fileNamePart(textOf(seller.value(QStringLiteral("FIO")))) + u'_' + fileNamePart(buyer.fio) +
        u'_' + fileStamp(session.clock.now()) + QStringLiteral(".doc");
    return Result<ContractFill>::of(std::move(fill));
}

Outcome printContract(Session& session, Contract contract, const TransferInput& input) {
    const Result<ContractFill> fill = contractFill(session, contract, input);
    if (!fill)
        return fill.outcome;
    RtfDocument doc;
    // When the template does not load, the export-failed error is returned and nothing is saved.
    if (!doc.load(templatePath(session.trueCurrentDir, fill->templateName)))
        return Outcome::error(QString::fromUtf8(kExportFailedMessage));
    doc.replaceAll(fill->values);
    return saveAndOpen(doc.source(), exportPath(session.trueCurrentDir, fill->fileName),
                       session.shell);
}

Result<int> acceptTransfer(Session& session, const TransferInput& input) {
    // The owner data and the seller's key are passed on unchanged.
    return acceptOwnerTakingOver(session, input.owner, input.sellerKod);
}
