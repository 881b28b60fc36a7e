#pragma once
#include <QString>
#include <functional>
#include <optional>
#include "core/bulk_run.h"
#include "ui/wait.h"

class QWidget;
class RegisterFace;
struct Session;

// How a run that went on again ended, as the window shows it.
struct ResumedRun {
    Outcome outcome;
    std::optional<int> stoppedAt;  // the garage it stopped at after a failure
};

// Offers a bulk run that never finished (found, as the logic's interrupted... query gave it):
// question(run) is asked; Yes goes on with it through resume under a progress dialog, then
// re-opens the register (when given) focused where it stopped and shows how it ended; No
// leaves it recorded and closed. A failure to read it is shown. True when the run went on.
bool offerResume(Session& session, QWidget* parent, RegisterFace* tab,
                 const Result<std::optional<InterruptedRun>>& found,
                 const std::function<QString(const InterruptedRun&)>& question,
                 const QString& label, DialogProgress::Cancel cancel,
                 const std::function<ResumedRun(const InterruptedRun&, Progress&)>& resume);
