#pragma once
#include <QString>

struct InterruptedRun;

// "Начисление «Электричество» от 12.12.2026 прервано: начислено 120 из 400 гаражей.
// Продолжить для оставшихся 280?"
QString interruptedReadingsQuestion(const InterruptedRun& found);
