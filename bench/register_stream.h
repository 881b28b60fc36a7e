#pragma once
#include <QVector>

class TDM;

// The register opened as the program opens it: the tab's read on its worker thread, rows
// arriving in batches into the grid. One open, measured from the call that starts it.
struct StreamedOpen {
    double firstScreenMs = 0;  // the first 50 rows in the model
    double lastRowMs = 0;      // every row in the model
    double longestBusyMs = 0;  // the GUI thread's longest stretch away from its event loop
    int rows = 0;
};

// Needs a QApplication (an offscreen one will do). Opens the register runs times in one tab
// over a connected data module whose prices are read, as the program's tab does it.
QVector<StreamedOpen> streamedOpens(TDM& dm, int runs);
