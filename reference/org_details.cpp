/*
 * Maps the single MDAT row with KOD 1 to OrgDetails through the member pointers of kFields.
 * Loading copies each column into its member and turns the stored CR LF of the bank details into
 * LF. Saving first checks the SOS right, then checks every text against its column, then updates
 * the row in one unit of work. A database error about string length or representation becomes the
 * same bad-values message.
 */
#include "reference/org_details.h"

#include "core/bad_input.h"
#include "core/guarded.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/db_messages.h"
#include "data/fb/db_error.h"
#include "data/tdm.h"
#include "data/text_param.h"
#include "reference/price_directory.h"

namespace {

// The order is the dialog's order. Index 5, BDATA, must stay at kBankDataField. maxLength is both
// the typing limit in the dialog and the check before saving.
const OrgField kFields[kOrgFieldCount] = {
    {"Название организации", &OrgDetails::naim, "NAIM", 100},
    {"Адрес организации", &OrgDetails::fakadr, "FAKADR", 150},
    {"ИНН", &OrgDetails::inn, "INN", 25},
    {"Телефон", &OrgDetails::tel, "TEL", 50},
    {"E-mail", &OrgDetails::email, "EMAIL", 30},
    {"Банковские данные", &OrgDetails::bdata, "BDATA", 200},
    {"Бухгалтер", &OrgDetails::glbuh, "GLBUH", 50},
    {"Кассир", &OrgDetails::kassir, "KASSIR", 50},
    {"Руководитель", &OrgDetails::ruk, "RUK", 50},
};

// Line breaks as stored: CR LF, whatever the edit gives.
QString storedLines(QString text) {
    // Lone CRs and CR LF pairs are first made plain LF, so the final replacement cannot double
    // them. For example, "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

}  // namespace

const OrgField* orgFields() {
    return kFields;
}

Result<OrgDetails> loadOrgDetails(Session& session) {
    const Result<QVariantMap> row = guarded([&] { return session.tdm.rowByKod(ds::MDat(), 1); });
    if (!row)
        return Result<OrgDetails>::failed(row.outcome);
    OrgDetails d;
    for (const OrgField& f : kFields)
        d.*f.member = row->value(QLatin1String(f.column)).toString();
    // The memo works with LF line breaks, so the stored CR LF is undone only in the bank details.
    d.bdata.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return Result<OrgDetails>::of(d);
}

Outcome saveOrgDetails(Session& session, const OrgDetails& details) {
    const Outcome refused = checkRight(session.prv, Right::SOS, kLevelEdit);
    if (refused.hasMessage())
        return refused;
    QVariantMap row{{QStringLiteral("KOD"), 1}};
    for (const OrgField& f : kFields) {
        // A text the column cannot hold is named before the database refuses it.
        const QString& text = details.*f.member;
        // Length is counted in the stored form, so each line break counts as two. Two lines of 99
        // characters fit BDATA's limit of 200 exactly (99 + 2 + 99).
        if (!fitsWin1251Columns(text) || storedLines(text).size() > f.maxLength)
            return refusedInput(QString::fromUtf8(kBadValuesMessage), QString::fromUtf8(f.label));
        row.insert(QLatin1String(f.column), text);
    }
    // Replaces the as-typed BDATA that the loop inserted with its CR LF form.
    row.insert(QStringLiteral("BDATA"), storedLines(details.bdata));
    try {
        session.tdm.unitOfWork([&](UnitOfWork& uow) { uow.update(ds::MDat(), row); });
    } catch (const fb::DbError& e) {
        // The two typed errors mean the text did not fit the column, so only the general message
        // is shown. Any other database error adds its own text after a blank line.
        const bool typed =
            e.kind() == fb::ErrorKind::StringTooLong || e.kind() == fb::ErrorKind::NotRepresentable;
        QString text = QString::fromUtf8(kBadValuesMessage);
        if (!typed)
            text += QStringLiteral("\n\n") + userMessage(e);
        return Outcome::information(text);
    }
    return Outcome::ok();
}
