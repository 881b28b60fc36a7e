#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include "billing/charge_commands.h"
#include "core/outcome.h"

struct Session;

// A bulk charge run again over the same garages (after a power cut, say) must not charge
// them twice without the person saying so.

// "У N гаражей уже есть начисление «purpose» со сроком dd.MM.yyyy . Начислить им повторно?"
QString chargeAgainQuestion(int garages, const QString& nazn, const QDate& srok);
// Told when the person skipped every selected garage.
QString nothingChargedMessage(const QString& nazn, const QDate& srok);

// The garages of a bulk "Принять" that go on to be charged, in their order: when some of
// them already hold a charge of the input's purpose and due date, the person is asked once
// (No, the default, skips them; Yes keeps them). The cash right and the amount are checked
// first, so nobody is asked about a charge that cannot be made. Fails with the refusal,
// the database failure, or nothingChargedMessage() when no garage is left.
Result<QList<int>> garagesToCharge(Session& session, const ChargeInput& input,
                                   const QList<int>& garages);
