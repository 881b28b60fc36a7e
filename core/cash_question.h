#pragma once
#include <QString>
#include <optional>

class Prompter;

// A payment without a receipt number goes to the cash desk only when the cashier says so.
inline constexpr char kNoReceiptQuestion[] =
    "Вы не указали номер квитанции.\nПринять платёж наличными (сумма попадёт в наличную кассу)?";

// Whether kNoReceiptQuestion must be asked: the receipt number is blank after trimming.
bool needsCashQuestion(const QString& numKv);

// Asks kNoReceiptQuestion (OK / Cancel) when it must be asked. Nothing when the cashier
// cancelled; otherwise whether the payment is cash (BEZNAL 0).
std::optional<bool> askCashPayment(Prompter& prompter, const QString& numKv);
