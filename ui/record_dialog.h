#pragma once
#include <QDialog>
#include <functional>
#include "core/outcome.h"
#include "ui/dialog_buttons.h"

class QVBoxLayout;
struct Session;

// The frame of a modal dialog that adds or edits one record (an owner, a pass, a charge, a
// payment, ...): the window's own controls above a button row "Принять" / "Отмена".
// "Принять" reads the controls and runs the command through save(); whatever message the
// outcome carries is shown, and the dialog closes only when the record was written, so a
// refused or failed save leaves everything typed in place, with the focus on the input a
// refusal names. Enter accepts, Esc cancels. The focus starts in the window's first input
// (see makeDialogButtons).
class RecordDialog : public QDialog {
    Q_OBJECT
  public:
    // The key of the record the last successful save wrote; 0 before one.
    int savedKod() const { return savedKod_; }

    // "Принять и печать" (Ctrl+Enter) before "Принять": saves as "Принять" does and, once the
    // dialog has closed, hands the key written to print. Hidden while viewing only.
    void offerAcceptAndPrint(std::function<void(int kod)> print);
    QPushButton* acceptAndPrintButton() const { return acceptAndPrint_; }

  protected:
    RecordDialog(Session& session, const QString& caption, QWidget* parent);

    Session& session() { return session_; }
    QVBoxLayout* body() const { return body_; }
    QPushButton* acceptButton() const { return buttons_.accept; }
    // Viewing only: "Принять" is hidden and Enter does nothing.
    void setViewOnly(bool viewOnly);

    // Runs the window's command on what the controls hold: the key written, or the
    // outcome that explains why nothing was.
    virtual Result<int> save() = 0;

  private:
    // Runs save(); true (the dialog accepted) when the record was written.
    bool onAccept();

    Session& session_;
    QVBoxLayout* body_ = nullptr;
    DialogButtons buttons_;
    QPushButton* acceptAndPrint_ = nullptr;
    int savedKod_ = 0;
};
