#pragma once

class Host;

// The register's "Вывод сведений о выбранных гаражах" and "Экспорт таблицы" buttons, the
// cash journal's export button and the two garage import items of the "Сервис" menu.
void installSheets(Host& host);
