/*
 * Decides what happens to an interrupted bulk run. A failed lookup is reported, and nothing found
 * returns quietly. A No closes the run. A Yes resumes it under a progress dialog, then re-opens
 * the register and reports how the run ended.
 */
#include "ui/resume_offer.h"

#include "core/prompter.h"
#include "core/session.h"
#include "ui/register_face.h"

bool offerResume(Session& session, QWidget* parent, RegisterFace* tab,
                 const Result<std::optional<InterruptedRun>>& found,
                 const std::function<QString(const InterruptedRun&)>& question,
                 const QString& label, DialogProgress::Cancel cancel,
                 const std::function<ResumedRun(const InterruptedRun&, Progress&)>& resume) {
    if (!found) {
        found.outcome.report(session.prompter);
        return false;
    }
    if (!*found)
        return false;
    const InterruptedRun& run = **found;
    if (!session.prompter.confirm(question(run), Prompter::Buttons::YesNo)) {
        // Declining closes the recorded run, and a failure of that close is reported as well.
        closeInterruptedRun(session, run.run.kod).report(session.prompter);
        return false;
    }
    ResumedRun done;
    {
        const WaitCursor wait;
        DialogProgress progress(parent, label, cancel);
        done = resume(run, progress);
    }
    if (tab)
        reloadAfterBulk(*tab, BulkSelection{{}, tab->focusedKod()}, done.stoppedAt);
    done.outcome.report(session.prompter);
    return true;
}
