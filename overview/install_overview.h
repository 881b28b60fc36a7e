#pragma once

class Host;

// Puts in "Сводка" of the menu "Отчёты".
void installOverview(Host& host);
