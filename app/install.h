#pragma once

class Host;

// Every subsystem's tabs, menu items and start-up steps, in the order the main window
// shows them. The one place a new subsystem is wired in.
void installSubsystems(Host& host);
