#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include "card/card_access.h"
#include "card/owner_commands.h"
#include "core/outcome.h"
#include "documents/rtf_document.h"

struct Session;

inline constexpr char kNotPrintedQuestion[] = "Вы не распечатали договор. Всёравно закрыть окно?";
inline constexpr char kSaleContractTemplate[] = "DKP.rtf";
inline constexpr char kGiftContractTemplate[] = "DogDar.rtf";

enum class Contract { Sale, Gift };

// "Информация для переоформления": the contract's details and the new owner.
struct TransferInput {
    int sellerKod = 0;               // the owner focused when the dialog opened; 0: none
    QString city;                    // "Город"
    QString price;                   // "Сумма продажи" as typed
    std::array<QString, 6> grounds;  // the grounds of ownership, in the order of the text
    // The new owner: "Дата приобретения" is datPr, "Способ приобретения" sposPr. The date
    // of birth, benefit number and alienation stay empty.
    OwnerInput owner;
};

struct TransferDialog {
    int sellerKod = 0;
    QString sellerFio;     // "Продавец (Даритель)"
    QStringList benefits;  // "Вид льготы": SPR_L by name
    QStringList ways;      // "Способ приобретения": SPR_VP by name
};

// "Переоформление" for the focused owner: the register right, then a saved garage.
Result<TransferDialog> openTransfer(Session& session, GarageState state,
                                    std::optional<int> sellerKod);

// What a contract says: its template, every placeholder's value in the order they are
// filled, and the name it is saved under. Fails with "Ошибка выгрузки данных" when the
// price is no number, and says so when the price is too large to be written in words.
struct ContractFill {
    QString templateName;
    QList<RtfReplacement> values;
    QString fileName;
};
Result<ContractFill> contractFill(Session& session, Contract contract, const TransferInput& input);

// "Печать ДКП" and "Печать дог. дарения": the contract filled, saved under "Export/" and
// opened (the saved file). Changes nothing in the database.
Outcome printContract(Session& session, Contract contract, const TransferInput& input);

// "Добавить нового владельца и закрыть": the new owner added and the seller's ownership
// closed together (acceptOwnerTakingOver): a new owner refused, for a share that is no
// number or another owner still responsible ("Уже выбран другой ответственный. Снимите
// отметку."), writes nothing and leaves the seller as he was. Gives the new owner's key.
Result<int> acceptTransfer(Session& session, const TransferInput& input);
