#pragma once
#include <QString>
#include <QTemporaryDir>

// A private Firebird server on a free loopback port (scripts/fb-server), for tests of the
// server mode. SYSDBA's password is the one given; the server stops with the object.
class FbServer {
  public:
    explicit FbServer(QString password);
    ~FbServer();
    FbServer(const FbServer&) = delete;
    FbServer& operator=(const FbServer&) = delete;

    // Starts the server and returns once it accepts connections; on failure, *error
    // holds the reason with the server's output.
    bool start(QString* error);
    void stop();

    int port() const { return port_; }
    // The server's own folder: its firebird.conf, databases.conf and lock folder.
    QString root() const { return root_.path(); }
    // "127.0.0.1/PORT:path", the connection name for a database file served by it.
    QString connectionName(const QString& dbPath) const;

  private:
    QString password_;
    QTemporaryDir root_;
    int port_ = 0;
    bool running_ = false;
};
