#pragma once

namespace fb {

// Stops the database engine of this process in order: every attachment and service still
// open is closed and the engine's own threads (the embedded engine's writers and its
// backup and restore services) are waited for. Without it a process leaves while those
// threads still run and may crash in them on its way out. Nothing of the engine may be
// used afterwards.
void shutdownEngine();

// Shuts the engine down when it goes: declared first in main(), so that it goes after
// every object that holds an attachment.
class EngineShutdownAtExit {
  public:
    EngineShutdownAtExit() = default;
    ~EngineShutdownAtExit() { shutdownEngine(); }
    EngineShutdownAtExit(const EngineShutdownAtExit&) = delete;
    EngineShutdownAtExit& operator=(const EngineShutdownAtExit&) = delete;
};

}  // namespace fb
