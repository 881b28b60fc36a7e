#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include "card/card_access.h"
#include "card/card_commands.h"
#include "core/outcome.h"

struct Session;

inline constexpr char kOtherResponsibleMessage[] =
    "Уже выбран другой ответственный. Снимите отметку.";

// The owner dialog's controls. Dates are those of blank-date pickers: the date shown
// when the picker is ticked, nothing otherwise.
struct OwnerInput {
    std::optional<int> kod;         // empty: a new owner of the card's garage
    QString inn;                    // "ИНН"
    QString fio;                    // "ФИО"
    QString adres;                  // "Адрес"
    QString telDom;                 // "Домашний тел."
    QString telKon;                 // "Контактный тел."
    QString telRab;                 // "Рабочий тел."
    QString email;                  // "Email"
    QString numPas;                 // "№ паспорта"
    std::optional<QDate> pasVyd;    // "Дата выдачи"
    QString pasVydKem;              // "Паспорт выдан"
    QString lNumPas;                // "Личный № паспорта"
    QString lgota;                  // "Вид льготы"
    QString numLgot;                // "№ удостоверения"
    QString rabota;                 // "Место работы"
    QString dolzn;                  // "Должность"
    QString adresRab;               // "Адрес места работы"
    std::optional<QDate> birthday;  // "Дата рождения"
    QString dola1, dola2;  // "Числитель", "Знаменатель" as typed; empty is 1
    bool otv = false;      // "Ответственный за уплату начислений"
    std::optional<QDate> datPr;  // "Дата приобретения"
    QString sposPr;              // "Способ приобретения"
    std::optional<QDate> datOt;  // "Дата отчуждения"
    QString sposOt;              // "Способ отчуждения"
};

struct OwnerDialog {
    OwnerInput values;
    QStringList benefits;    // "Вид льготы": SPR_L by name
    QStringList ways;        // both "Способ ..." lists: SPR_VP by name
    bool canAccept = false;  // "Принять" shown
};

// "Добавить" of the owners list: the register right, then a saved garage; an empty dialog.
Result<OwnerDialog> newOwner(Session& session, GarageState state);
// "Редактировать" (or a double click) on the owner kod; read-only below the register right.
Result<OwnerDialog> openOwner(Session& session, int kod);

// "Принять": the register right; the shares (digits only, empty is 1); no other owner of
// the garage responsible when this one is ticked (nothing written otherwise); new benefit
// and way names committed to their directories; then the owner row, under the lock of the
// garage's row: a garage removed meanwhile refuses the save with kRowGoneMessage, and a
// ticked owner is checked once more there, so of two PCs ticking an owner of one garage at
// once the later is refused. Gives its key.
Result<int> acceptOwner(Session& session, const OwnerInput& input);

// The new owner of a transfer from the owner sellerKod (0: none): saved as acceptOwner saves
// a new owner, with no birthday, benefit certificate number or alienation (null), and in the
// same unit of work, before he is checked, the seller's ownership closed (no longer
// responsible, alienated on the buyer's acquisition date in the buyer's way of acquisition).
// Whatever refuses the new owner (the rules above, the seller removed meanwhile) leaves the
// seller as he was. Gives the new owner's key.
Result<int> acceptOwnerTakingOver(Session& session, const OwnerInput& buyer, int sellerKod);

// "Удалить": the focused owner only. His passes and cars stay; the lists no longer reach them.
Change deleteOwner(Session& session, std::optional<int> focused);
