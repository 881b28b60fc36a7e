#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (a desktop logout or shutdown, a closed terminal, Ctrl+C) as
// a Qt signal in the event loop: requested() is emitted once, for the first of them; any
// later one finds the program already ending. One object per process. Its handler stays in
// place after it is gone: a signal while the engine shuts down is then ignored, not fatal.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Puts this program's handler in place again. At the first attachment of the process the
    // engine's client library installs its own for SIGTERM and SIGINT, which shuts every
    // attachment down under the windows still using it (and then calls ours): called after
    // that, the engine is left to main()'s orderly shutdown.
    void install();

  signals:
    void requested();

  private:
    void readPending();

    QSocketNotifier* notifier_ = nullptr;
    bool emitted_ = false;
};
