#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include "card/card_access.h"
#include "card/card_texts.h"
#include "core/outcome.h"

struct Session;

inline constexpr char kGarageAddedMessage[] = "Гараж добавлен";
inline constexpr char kBasicsSavedMessage[] = "Основные сведения сохранены";

// The basic information of a garage as the card's controls hold it. Numbers stay as typed:
// the save reads them, and a refused save leaves the window's text as it was.
struct GarageInput {
    GarageState state = GarageState::Unsaved;  // Unsaved: the save adds the garage
    QString numGar;                            // "№ гаража"
    QString numRd;                             // "№ ряда"
    QString resh;                              // "№ решения"
    std::optional<QDate> datResh;  // "Дата решения": the date shown when ticked
    QString regOrg;                // "Регистрирующий орган"
    QString vidStr;                // "Вид строения"
    QString dlina, shir, vys;      // "Длина", "Ширина", "Высота"
    QString stoim;                 // "Стоимость гаража"
    QString inv;                   // "Инвентарный №"
    // The meter strip of each resource tab, in the order of kResources: "№ счётчика",
    // "№ пломбы", "Поверка (установка)".
    std::array<std::array<QString, 3>, 4> meters;
};

// What the card shows when it opens.
struct GarageOpening {
    GarageInput values;
    QStringList buildingTypes;  // "Вид строения": SPR_VS by name
};

// "Добавить" in the register: a blank garage with the standard sizes of the settings
// row; the session's kodGar is the key reserved for it.
Result<GarageOpening> openNewGarage(Session& session);
// "Редактировать": the garage kod as stored; the session's kodGar becomes kod.
Result<GarageOpening> openGarage(Session& session, int kod);

// "Сохранить": the register right, then the garage number (it must hold digits that fit
// an integer) and the four amounts (empty is 0), a refusal naming the first that is not
// ("Введены ошибочные данные: Длина"), then a building type new to SPR_VS is
// committed on its own, then the garage row in one unit of work. Gives the garage's key
// with "Гараж добавлен" or "Основные сведения сохранены"; the session's kodGar is that
// key. On any failure nothing of the garage is written.
Result<int> saveGarage(Session& session, const GarageInput& input);

// The debt panel of the session's garage in the session's display mode.
Result<DebtPanel> loadDebtPanel(Session& session);
