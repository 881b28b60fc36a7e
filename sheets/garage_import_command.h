#pragma once
#include "sheets/garage_import.h"

class QWidget;
class RegisterFace;
struct Session;

// The whole import command as the menu runs it: the format question, the file choice, the
// import under a progress dialog that may stop it, each bad line's message, then the
// register re-opened (when given) and the closing message.
void runGarageImport(QWidget* parent, Session& session, ImportSource source,
                     RegisterFace* registerTab);
