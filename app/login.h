#pragma once
#include <QString>
#include "core/outcome.h"
#include "core/rights.h"

class TDM;

inline constexpr char kWrongLoginMessage[] = "Неверный логин или пароль!";
inline constexpr char kDefaultAdminLogin[] = "admin";
inline constexpr char kDefaultAdminPassword[] = "649";

// After a login with the built-in password, once per start.
inline constexpr char kChangeBuiltInPasswordQuestion[] =
    "Вы вошли со встроенным паролем, который известен каждому, кто видел программу. "
    "Сменить пароль сейчас?";
inline constexpr char kChangePasswordChoice[] = "Сменить пароль";
inline constexpr char kLaterChoice[] = "Позже";

inline constexpr char kEmptyNewPasswordMessage[] = "Пароль не может быть пустым.";
inline constexpr char kPasswordsDifferMessage[] = "Пароли не совпадают.";
inline constexpr char kBuiltInPasswordAgainMessage[] =
    "Новый пароль должен отличаться от встроенного.";

struct LoginResult {
    bool good = false;  // the login dialog's GOOD
    Outcome outcome;    // the message when not good
    int userKod = 0;
    QString fio;
    Prv prv;
    bool builtInPassword = false;  // logged in with "649": offer to change it
};

// The "Вход" command: the first user (in key order) whose login equals the typed login
// and whose stored hash verifies the typed password. Both texts are used as typed. An
// empty login or password lets nobody in, whatever a user row holds.
LoginResult logIn(TDM& tdm, const QString& login, const QString& password);

// The logged-in user sets a new password, typed twice: refused when empty, when the two
// differ or when it is the built-in one; stored as its salted hash (no message then).
// Needs no right: the person has just proved the old one.
Outcome changeOwnPassword(TDM& tdm, int userKod, const QString& password, const QString& repeated);

// True while a user "admin" still has the password "649": the login dialog is then
// pre-filled with them in plain sight.
bool defaultAdminOffered(TDM& tdm);
