#pragma once
#include <QString>
#include "core/outcome.h"
#include "core/rights.h"

class TDM;

inline constexpr char kWrongLoginMessage[] = "Неверный логин или пароль!";
inline constexpr char kDefaultAdminLogin[] = "admin";
inline constexpr char kDefaultAdminPassword[] = "649";

struct LoginResult {
    bool good = false;  // the login dialog's GOOD
    Outcome outcome;    // the message when not good
    int userKod = 0;
    QString fio;
    Prv prv;
};

// The "Вход" command: the first user (in key order) whose login equals the typed login
// and whose stored hash verifies the typed password. Both texts are used as typed.
LoginResult logIn(TDM& tdm, const QString& login, const QString& password);

// True while a user "admin" still has the password "649": the login dialog is then
// pre-filled with them in plain sight.
bool defaultAdminOffered(TDM& tdm);
