#pragma once
#include <QString>
// The failed-save message and helpers are shared by every payment and charge window.
#include "core/save_failed.h"

struct InterruptedRun;

// "Начисление «Членский взнос 2026» от 12.12.2026 прервано: начислено 120 из 400 гаражей.
// Продолжить для оставшихся 280?"
QString interruptedChargeQuestion(const InterruptedRun& found);
