#pragma once

class Host;
class RegisterFace;
class TSettings;
struct Session;

// Users, program settings, backup copy and the removal of all garages in the main menu.
void installAdmin(Host& host);

// Every close of the settings dialog shows or hides the register's debt columns by the
// service flags the settings row holds then.
void followServiceFlags(TSettings* settings, RegisterFace* tab, Session& session);
