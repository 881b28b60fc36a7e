#pragma once
#include <QDialog>
#include <array>
#include <optional>
#include "admin/user_directory.h"
#include "ui/dialog_buttons.h"

class QComboBox;
class QLineEdit;
struct Session;

// The user window "Пользователь": name, login, a new password and the twelve rights in
// their two columns. Created once and reused; the list window fills it for adding
// (INS) or editing. The password edit is always empty on opening: typed, it becomes the
// new password; left empty on an edit, the stored one stays.
class TUser : public QDialog {
    Q_OBJECT
  public:
    explicit TUser(Session& session, QWidget* parent = nullptr);

    // Fills the window; kod empty adds a new user (INS).
    void load(std::optional<int> kod, const UserInput& input, bool viewOnly);
    bool inserting() const { return !kod_.has_value(); }
    int savedKod() const { return savedKod_; }

    UserInput input() const;
    QComboBox* rightList(Right right) const { return lists_[size_t(right)]; }

  private:
    void onAccept();

    Session& session_;
    std::optional<int> kod_;
    int savedKod_ = 0;
    QLineEdit* fio_ = nullptr;
    QLineEdit* login_ = nullptr;
    QLineEdit* password_ = nullptr;
    std::array<QComboBox*, kRightCount> lists_{};
    DialogButtons buttons_;
};
