#pragma once
#include <QString>

struct InterruptedRun;

// "Вывод квитанций в банк от 12.12.2026 прерван: выведено 120 из 400 гаражей. Продолжить для
// оставшихся 280?"
QString interruptedReceiptsQuestion(const InterruptedRun& found);
