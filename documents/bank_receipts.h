#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include "core/bulk_run.h"
#include "core/outcome.h"
#include "documents/rtf_document.h"

class Progress;
class UnitOfWork;
struct PriceCache;
struct Session;

inline constexpr char kBankReceiptsTemplate[] = "kvitb.rtf";
inline constexpr char kChooseRowsMessage[] = "Выберите нужные записи";
inline constexpr char kTemplateOpenFailedMessage[] = "Ошибка открытия шаблона";
inline constexpr char kPrepareFailedMessage[] = "Ошибка при подготовке отчёта!";

// One line of a receipt: a membership due not yet paid in full, or a resource owed.
struct DebtLine {
    QString nazn;
    double amount = 0;
};

// What one receipt says of its garage.
struct ReceiptGarage {
    QString numGar;
    QString fio;    // the responsible owner, else the newest owner, else empty
    QString adres;  // of the same owner
    QList<DebtLine> lines;
};

// Reads what the receipts say of garages, inside one transaction: the statements are
// prepared once and run for every garage. Throws fb::DbError.
class ReceiptGarageReader {
  public:
    ReceiptGarageReader(UnitOfWork& uow, const PriceCache& prices);
    ~ReceiptGarageReader();

    // The garage's number, owner and debt lines: each unpaid dues charge (its purpose and
    // what is still owed, ordered by term), then each resource with units owed in the
    // order of the resource table, priced at the current unit price.
    ReceiptGarage read(int kodGar);

  private:
    struct Statements;
    std::unique_ptr<Statements> st_;
    const PriceCache& prices_;
};

// The template "kvitb.rtf": one receipt block between "#START_n" and "#END_n" whose
// placeholders carry n where the receipt's number goes, with two regions of table rows
// ("##1_n" up to "##2_n", then "##3_n" up to "##4_n") whose row template is repeated once
// for every debt line, its placeholders carrying m where the line's number goes.
class BankReceiptTemplate {
  public:
    // False when the document lacks the block or a region, or a piece of it cannot be
    // repeated without breaking the document's groups.
    bool parse(const RtfDocument& document);

    // The document start, up to the first receipt, and its end after the last one.
    const RtfDocument& head() const { return head_; }
    const RtfDocument& tail() const { return tail_; }

    // Receipt number i filled for a garage, the organisation (values by placeholder name:
    // "nameorg", "inn", "bank") and the date of its lines, appended to out. No marker is
    // left; the numbering of a receipt and of its rows reaches no other receipt or row.
    void appendReceipt(QByteArray& out, int i, const ReceiptGarage& garage,
                       const QList<RtfReplacement>& org, const QDate& today) const;

  private:
    RtfDocument head_, tail_;
    // The block cut at its regions: text, rows, text between, rows, text.
    RtfDocument before_, rows1_, between_, rows2_, after_;
};

// What the run did: its message, the garage it stopped at after a failure, and the
// document saved (empty when none was).
struct BankReceiptsRun {
    Outcome outcome;
    std::optional<int> stoppedAt;
    QString path;
};

// "Вывод квитанций в банк" for the register's selected garages, in grid order: one receipt
// per garage, each on a page of its own, saved as "Export/Kvit_<ddMMyy_hhmmss>.rtf" and
// opened. Needs the right ZK to view. A failure while the receipts are made ends the run
// with "Ошибка при подготовке отчёта!"; the receipts made so far are still saved and
// opened. Of the database it changes only the run's record: the document is written to the
// disk a few receipts at a time, whole after each step, and only then are those garages
// marked done, so that a run cut short can be finished (interruptedReceipts).
BankReceiptsRun printBankReceipts(Session& session, const QList<int>& garages, Progress& progress,
                                  RunRecord record = RunRecord::Kept);

// A receipts batch that never finished, when the session's user may print them; nothing
// otherwise.
Result<std::optional<InterruptedRun>> interruptedReceipts(Session& session);
// "Да": the document cut short is brought back to the receipts its record counts (and closed
// with the template's end), and the garages not done go into a new document, opened at the
// end; the same run is closed then.
BankReceiptsRun resumeBankReceipts(Session& session, const InterruptedRun& found,
                                   Progress& progress);
