#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include "core/change.h"
#include "core/outcome.h"
#include "core/rights.h"
#include "data/row_set.h"

struct Session;

inline constexpr char kBadUserValuesMessage[] = "Введены не верные значения!";
// An empty login or password would let anyone in with empty fields.
inline constexpr char kEmptyCredentialsMessage[] =
    "Укажите логин и пароль пользователя: вход с пустым логином или паролем невозможен.";
inline constexpr char kUserGoneMessage[] = "Пользователь удалён другим пользователем.";
inline constexpr int kLoginMaxLength = 15;
inline constexpr int kPasswordMaxLength = 15;
inline constexpr int kFioMaxLength = 100;

// How the user window shows a right: its label and the levels of its list, whose position
// is the stored value.
QString rightLabel(Right right);
QStringList rightLevelNames(Right right);
// The two columns of drop-downs in the user window, top to bottom.
const std::array<Right, 6>& userWindowLeftRights();
const std::array<Right, 6>& userWindowRightRights();

// The user window's fields. The password is only ever typed: a stored one is a hash and is
// never shown, so an empty password on an edit keeps the stored one.
struct UserInput {
    QString fio;
    QString login;
    QString password;
    std::array<int, kRightCount> levels{};  // by Right

    int level(Right r) const { return levels[size_t(r)]; }
};

// The list "Справочник пользователей": KOD, LG and FIO of every user in FIO order (the
// password hashes are not read).
Result<RowSet> loadUsers(Session& session);

// "Добавить": refused below SP 2; otherwise the empty window (every list at its first
// item).
Result<UserInput> newUser(Session& session);

// "Редактировать": the user's name, login and rights (password empty). viewOnly below SP 2,
// where the window hides "Принять".
struct UserForm {
    UserInput input;
    bool viewOnly = false;
};
Result<UserForm> openUser(Session& session, int kod);

// "Принять": adds a user (no kod) or changes user kod, storing a typed password as its
// salted hash. Refused below SP 2; a value the table cannot hold gives "Введены не верные
// значения!" and writes nothing. An empty login, a new user without a password, and an edit
// that keeps an empty stored password are refused with kEmptyCredentialsMessage; a login
// another user has is accepted. The key written, or the outcome to show.
Result<int> saveUser(Session& session, std::optional<int> kod, const UserInput& input);

// "Удалить": refused below SP 2; any user may go, the logged-in one too (it takes effect at
// the next login). Asked with OK and Cancel.
Change deleteUser(Session& session, std::optional<int> focusedKod);
