/*
 * Holds the main window's menu layout and the per-item rights as static tables, and answers from
 * them whether an item is usable before login and after it. mainMenu() and menuRights() build
 * their vectors once, on first call, and return references to them; menuItemAllowed() scans
 * menuRights() on every call, and cashTabVisible() looks at the user's ZK alone.
 */
#include "app/main_menu.h"

// A function-local static: built on the first call, and the same vector on every later one. An
// entry of three nullptrs is a separator.
const std::vector<MenuDef>& mainMenu() {
    static const std::vector<MenuDef> menu = {
        {"menuFile", "Файл", {{"actExit", "Выход", "application-exit"}}},
        {"menuEdit",
         "Правка",
         {{"actSelectAll", "Выбрать всех", "edit-select-all"},
          {"actDeselectAll", "Отменить выбор", "edit-select-none"}}},
        {"menuReports",
         "Отчёты",
         {{"actOverview", "Сводка", "office-chart-bar-stacked"},
          {nullptr, nullptr, nullptr},
          {"actPaymentReport", "Отчёт по оплате", "view-financial-list"},
          {"actMeterReport", "Отчёт по счётчикам", "view-statistics"},
          {"actCashBook", "Кассовая книга", "view-calendar-journal"},
          {"actTotalArea", "Общая площадь гаражей", nullptr}}},
        {"menuDirectories",
         "Справочники",
         {{"actOrgDetails", "Справочник основных сведений", "view-bank"},
          {"actPrices", "Справочник цен", nullptr},
          {"actDirSprVp", "Справочник видов приобретения", nullptr},
          {"actDirSprL", "Справочник льгот", nullptr},
          {"actDirSprVs", "Справочник видов строений", nullptr},
          {"actDirSprNv", "Справочник назначений взноса", nullptr},
          {"actUsers", "Справочник пользователей", "system-users"}}},
        {"menuService",
         "Сервис",
         {{"actSettings", "Настройки программы", "configure"},
          {"actChangeJournal", "Журнал изменений", "view-history"},
          {nullptr, nullptr, nullptr},
          {"actBackup", "Резервная копия", "document-save-all"},
          {"actDeleteAllGarages", "Удаление всех гаражей", "edit-delete"},
          {"actDeleteCharges", "Удаление начисления", "edit-delete"},
          {"actReadingList", "Ввод показаний списком", "document-edit"},
          {nullptr, nullptr, nullptr},
          {"actImportXls", "Импорт гаражей (XLS)", "document-import"},
          {"actImportCsv", "Импорт гаражей (CSV, TXT)", "document-import"}}},
        {"menuHelp",
         "Помощь",
         {{"actGuide", "Руководство пользователя", "help-contents"},
          {"actAbout", "О программе", "help-about"}}},
    };
    return menu;
}

// Only these three object names qualify; any other name, including an unknown one, returns false.
bool menuItemOpenWithoutLogin(const QString& objectName) {
    return objectName == QLatin1String("actExit") || objectName == QLatin1String("actAbout") ||
           objectName == QLatin1String("actGuide");
}

// Order does not matter to menuItemAllowed, which reads every entry; an object name may appear
// more than once, as actDeleteAllGarages does.
const std::vector<MenuRightDef>& menuRights() {
    static const std::vector<MenuRightDef> rights = {
        {"actPaymentReport", Right::OO, 1},
        {"actMeterReport", Right::OS, 1},
        {"actCashBook", Right::ZK, kLevelView},
        {"actOverview", Right::ZK, kLevelView},
        {"actOrgDetails", Right::SOS, 1},
        {"actPrices", Right::SC, 1},
        {"actDirSprVp", Right::SVP, 1},
        {"actDirSprL", Right::SL, 1},
        {"actDirSprVs", Right::SVS, 1},
        {"actDirSprNv", Right::SNV, 1},
        {"actUsers", Right::SP, 1},
        {"actSettings", Right::NAS, 1},
        // Who changed what: for those who may change the users and their rights.
        {"actChangeJournal", Right::SP, kLevelEdit},
        {"actImportXls", Right::ZG, 1},
        // Removes charges with their payments; the command refuses anyone below this.
        {"actDeleteCharges", Right::ZK, kLevelEdit},
        // Writes readings, as the reading dialog does.
        {"actReadingList", Right::ZK, kLevelEdit},
        // Removes garages, charges and payments: both change levels.
        {"actDeleteAllGarages", Right::ZG, 1},
        {"actDeleteAllGarages", Right::ZK, kLevelEdit},
    };
    return rights;
}

// Returns false on the first listed entry whose right the user lacks, so duplicate entries combine
// as "and". Example: with ZG at 1 but ZK below kLevelEdit, actDeleteAllGarages passes its first
// entry and fails its second, giving false. A name with no entry never enters the if and yields
// true.
bool menuItemAllowed(const Prv& prv, const QString& objectName) {
    for (const MenuRightDef& r : menuRights()) {
        if (objectName == QLatin1String(r.objectName) && !hasRight(prv, r.right, r.minLevel))
            return false;
    }
    return true;
}

// Tests the ZK field directly instead of going through hasRight, so any nonzero value shows the
// tab.
bool cashTabVisible(const Prv& prv) {
    return prv.ZK != 0;
}
