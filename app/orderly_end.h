#pragma once

// Ends the program as "Выход" does, but asks nothing: long work with a progress dialog
// stops between its items, every modal dialog and question ends as if cancelled (what was
// typed into it is not saved) and the event loops end, so that main() writes what it
// writes at exit, the windows go, and the engine is shut down.
void endWithoutQuestions();
