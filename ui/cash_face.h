#pragma once
#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

class RowSet;

// The cash journal tab as the other subsystems see it: they serve its wide commands and
// read what it shows. The cash journal tab implements it.
class CashFace : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    // The wide command buttons ("btnReceipt", "btnExport") stay disabled until the
    // subsystem that serves one installs its handler here.
    virtual void setWideCommand(const QString& objectName, std::function<void()> handler) = 0;
    // The operation under the cursor; empty when the journal shows none.
    virtual std::optional<int> currentKod() const = 0;
    // The rows of the last selection.
    virtual const RowSet& rows() const = 0;
    // The dates the "с" and "по" pickers show now.
    virtual QDate shownFrom() const = 0;
    virtual QDate shownTo() const = 0;
};
