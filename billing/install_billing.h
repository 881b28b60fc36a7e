#pragma once

class TMain;

// The dues tab of the garage card, the register's bulk item "Начисление членского взноса"
// and the menu item "Удаление начисления".
void installBilling(TMain& main);
