#pragma once

class Host;

// The dues tab of the garage card, the register's bulk item "Начисление членского взноса"
// and the menu item "Удаление начисления".
void installBilling(Host& host);
