#pragma once

class QWidget;

// Ends the program as "Выход" does, but asks nothing: long work with a progress dialog
// stops between its items, every modal dialog and question is closed as if cancelled (what
// was typed into it is not saved), the main window closes (when there is one yet) and the
// event loops end, so that main() writes what it writes at exit and shuts the engine down.
void endWithoutQuestions(QWidget* mainWindow);
