#pragma once
#include <QString>
#include "core/outcome.h"

struct Session;

// The cooperative's own details, the single row of MDAT, as the dialog "Справочник
// основных сведений" shows them. Bank details may hold several lines.
struct OrgDetails {
    QString naim, fakadr, inn, tel, email, bdata, glbuh, kassir, ruk;
};

// The fields in the order of the dialog: label, column, limit of characters.
struct OrgField {
    const char* label;
    QString OrgDetails::*member;
    const char* column;
    int maxLength;
};
inline constexpr int kOrgFieldCount = 9;
const OrgField* orgFields();  // kOrgFieldCount of them; BDATA is the multi-line one
inline constexpr int kBankDataField = 5;

// Opening: re-reads the row; null columns read as empty texts.
Result<OrgDetails> loadOrgDetails(Session& session);

// "Принять": refused below SOS 2; the texts are stored as typed, the lines of the bank
// details joined with CR LF as the documents have always read them. A text the row cannot
// hold gives "Введены неверные значения!" and saves nothing.
Outcome saveOrgDetails(Session& session, const OrgDetails& details);
