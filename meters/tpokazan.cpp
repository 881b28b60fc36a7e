/*
 * The meter reading dialog in its two modes over one form that build() makes. The single-garage
 * constructor fills the boxes from the stored values, and save() hands them to acceptReading().
 * The bulk constructor keeps the register's selection, turns off both readings and leaves only
 * "Начислено", which saveBulk() charges to every selected garage. While the readings are enabled,
 * typing either one rewrites "Начислено" through followReadings(). save() picks the mode by
 * bulk().
 */
#include "meters/tpokazan.h"

#include <QFormLayout>
#include <QLineEdit>
#include "core/clock.h"
#include "core/session.h"
#include "data/typed_values.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/numeric_edit.h"
#include "ui/plain_inputs.h"
#include "ui/wait.h"

TPokazan::TPokazan(Session& session, int code, const ReadingDialog& dialog, QWidget* parent)
    : RecordDialog(session, readingCaption(code), parent), code_(code), values_(dialog.values) {
    // build() creates the boxes, so it must run before any of them is filled.
    build();
    dat_->setDate(values_.dat);
    novpok_->setText(values_.novpok);
    predpok_->setText(values_.predpok);
    nach_->setText(values_.nach);  // as stored, after the readings' own follow-up
    prim_->setText(values_.prim);
    setViewOnly(!dialog.canAccept);
    // The reading is what is typed; the date above it is today's and rarely changes.
    novpok_->setFocus();
}

TPokazan::TPokazan(Session& session, int code, RegisterFace& registerTab, QWidget* parent)
    : RecordDialog(session, QString(), parent),
      code_(code),
      registerTab_(&registerTab),
      selection_(bulkSelection(registerTab)) {
    build();
    // The title is set after build() because the base is given no caption; it carries the number
    // of garages selected.
    setWindowTitle(bulkReadingCaption(code, int(selection_.garages.size())));
    dat_->setDate(session.clock.today());
    // With both readings off, followReadings() never fires, so "Начислено" holds only what is
    // typed.
    novpok_->setEnabled(false);
    predpok_->setEnabled(false);
    nach_->setFocus();
}

void TPokazan::build() {
    setObjectName(QStringLiteral("TPokazan"));
    dat_ = dateBox();
    novpok_ = numberBox(10, "edNovpok");
    predpok_ = lineBox(10, "edPredpok");
    nach_ = numberBox(10, "edNach");
    prim_ = lineBox(100);
    prim_->setMinimumWidth(320);

    body()->addLayout(captionedForm({{QStringLiteral("Дата"), dat_},
                                     {QStringLiteral("Новое пок-е"), novpok_},
                                     {QStringLiteral("Пред-е пок-е"), predpok_},
                                     {QStringLiteral("Начислено"), nach_},
                                     {QStringLiteral("Примечание"), prim_}}));

    // A change to either reading recomputes "Начислено", passing the box's current text as the
    // third argument.
    connect(novpok_, &QLineEdit::textChanged, this, &TPokazan::followReadings);
    connect(predpok_, &QLineEdit::textChanged, this, &TPokazan::followReadings);
}

void TPokazan::followReadings() {
    nach_->setText(chargedUnitsText(novpok_->text(), predpok_->text(), nach_->text()));
}

Result<int> TPokazan::save() {
    if (bulk())
        return saveBulk();
    ReadingInput in = values_;
    in.dat = dat_->date();
    in.novpok = novpok_->text();
    in.predpok = predpok_->text();
    in.nach = nach_->text();
    in.prim = prim_->text();
    // The question is asked only when needsLowerReadingQuestion() says so; lowerConfirmed tells
    // acceptReading() that the answer was OK.
    if (needsLowerReadingQuestion(in)) {
        if (!confirmLowerReading(session().prompter))
            return Result<int>::failed(Outcome::ok());  // not saved: the dialog stays open
        in.lowerConfirmed = true;
    }
    return acceptReading(session(), code_, in);
}

Result<int> TPokazan::saveBulk() {
    BulkReadingInput in{dat_->date(), nach_->text(), prim_->text()};
    if (needsLowerReadingQuestion(in)) {
        if (!confirmLowerReading(session().prompter))
            return Result<int>::failed(Outcome::ok());
        in.lowerConfirmed = true;
    }
    // Asked only when the units read: a refused "Принять" asks nothing.
    double units = 0;
    // The count question is skipped when the date is invalid or the units do not read, so the
    // refusal comes from acceptBulkReadings() itself.
    if (in.dat.isValid() && readSignedDecimal(in.nach, units) &&
        !confirmBulkCharge(session().prompter, int(selection_.garages.size()),
                           readingCaption(code_), in.dat))
        return Result<int>::failed(Outcome::ok());  // nothing charged: the dialog stays open
    // The progress lives only inside the lambda, so it is closed before the register reloads or a
    // message shows.
    const BulkCharge run = [&] {
        DialogProgress progress(this, windowTitle(), DialogProgress::Cancel::Allowed);
        return acceptBulkReadings(session(), code_, in, selection_.garages, progress);
    }();
    // The register reloads only when something changed or a garage failed; the failed garage is
    // passed on.
    if (run.charged > 0 || run.failedGarage)
        reloadAfterBulk(*registerTab_, selection_, run.failedGarage);
    // With no message the run finished: the count charged is returned along with the summary as
    // information.
    if (!run.outcome.hasMessage())
        return Result<int>::of(run.charged, Outcome::information(bulkSummary(run)));
    // What was charged stays charged: a second "Принять" goes on with the rest only.
    selection_.dropDone(run.charged);
    // The title recounts what is left: with 10 selected and 4 charged before the failure, it shows
    // 6.
    setWindowTitle(bulkReadingCaption(code_, int(selection_.garages.size())));
    return Result<int>::failed(run.outcome);
}
