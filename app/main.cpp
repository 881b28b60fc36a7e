#include "app/program.h"
#include "data/fb/engine_shutdown.h"
#include "data/time_zone.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    readTimeZoneOnce();
    // Goes last: the engine stops after everything that used it.
    const fb::EngineShutdownAtExit engine;
    QApplication app(argc, argv);
    return runProgram(app);
}
