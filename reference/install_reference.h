#pragma once

class Host;
class RegisterFace;
class TSprDir;

// Puts the reference dialogs (created once, reused for the whole run) behind their menu
// items. Comes after the register, whose texts follow a price change.
void installReference(Host& host);

// Closing the directory of building types or of benefits refills the register's filters.
void followDirectories(TSprDir* directories, RegisterFace* tab);
