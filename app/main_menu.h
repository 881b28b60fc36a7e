#pragma once
#include <QString>
#include <vector>
#include "core/rights.h"

// The main window's menu as data: the window builds its QActions from this table and
// later work finds them by object name ("actExit", "actSelectAll", ...).
struct MenuItemDef {
    const char* objectName;  // nullptr for a separator
    const char* text;
    const char* icon;  // theme icon name, or nullptr

    bool isSeparator() const { return objectName == nullptr; }
};

struct MenuDef {
    const char* objectName;
    const char* title;
    std::vector<MenuItemDef> items;
};

const std::vector<MenuDef>& mainMenu();

// Items open before anyone has logged in (or when start-up stopped on the database).
bool menuItemOpenWithoutLogin(const QString& objectName);

// The rights applied to the menu after login: an item listed here is enabled only when
// the user's right reaches the level (every level listed for it, when it is listed more than
// once); an item not listed is open to every user.
struct MenuRightDef {
    const char* objectName;
    Right right;
    int minLevel;
};

const std::vector<MenuRightDef>& menuRights();
bool menuItemAllowed(const Prv& prv, const QString& objectName);

// The cash journal tab is shown only to users with any ZK.
bool cashTabVisible(const Prv& prv);
