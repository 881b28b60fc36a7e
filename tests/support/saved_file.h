#pragma once
#include <QFileInfo>
#include "core/outcome.h"
#include "tests/support/scripted_seams.h"

// The document was saved and opened, and the outcome names that very file for the main
// window's status bar with no box to press away.
inline bool savedQuietly(const Outcome& outcome, const ScriptedDesktopShell& shell) {
    return !outcome.hasMessage() && !shell.opened.isEmpty() &&
           QFileInfo(outcome.savedFile) == QFileInfo(shell.opened.last());
}
