#pragma once
#include <QDialog>
#include <optional>

class RowSetModel;
class TUser;
class ToneGrid;
struct Session;

// The list "Справочник пользователей": logins and names, with add, edit (also a double
// click) and delete. Created once and reused; every exec() re-reads the list.
class TUsers : public QDialog {
    Q_OBJECT
  public:
    explicit TUsers(Session& session, QWidget* parent = nullptr);

    bool reload(std::optional<int> focusKod = std::nullopt);
    int exec() override;

    void addUser();
    void editUser();
    void deleteUser();

    ToneGrid* grid() const { return grid_; }
    TUser* userWindow() const { return user_; }

  private:
    std::optional<int> focusedKod() const;

    Session& session_;
    ToneGrid* grid_ = nullptr;
    RowSetModel* model_ = nullptr;
    TUser* user_ = nullptr;
};
