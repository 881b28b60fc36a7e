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

    // Puts this program's handler in place again: the database engine installs handlers of
    // its own for these signals when it is loaded, which would otherwise take them.
    void install();

  signals:
    void requested();

  private:
    void readPending();

    QSocketNotifier* notifier_ = nullptr;
    bool emitted_ = false;
};
