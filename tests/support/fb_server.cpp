/*
 * Starts and stops a private server through a bash script, handing it the temporary folder, a port
 * and the password. start probes for a free loopback port, runs the script's start, and tries up
 * to three times in all when the probe or the script fails. running_ records that a stop is owed,
 * so stop and the destructor call the script's stop only after a successful start. connectionName
 * joins the current port with a file path.
 */
#include "tests/support/fb_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <utility>

namespace {

const char* const kScript = KORVEL_SOURCE_DIR "/scripts/fb-server";

// A port the kernel has just handed out on loopback; free again once the socket closes.
int freeLoopbackPort() {
    // Every failure gives 0, which start treats as no port found.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    // Port 0 in the zeroed address lets bind choose any free port; getsockname then reads back
    // which one it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(s);
    return port;
}

// Runs the script; returns its error output when it fails.
bool runScript(const QStringList& args, QString* error) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Stops the server should this process die without running destructors.
    env.insert(QStringLiteral("FB_SERVER_OWNER"),
               QString::number(QCoreApplication::applicationPid()));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), QStringList{QString::fromUtf8(kScript)} + args);
    // The script gets two minutes; one that overruns is killed, and the message names it by its
    // first argument.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        if (error)
            *error = QStringLiteral("scripts/fb-server %1 did not finish").arg(args.value(0));
        return false;
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    // Standard output comes before error output in the message.
    if (error)
        *error = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return false;
}

}  // namespace

FbServer::FbServer(QString password) : password_(std::move(password)) {}

FbServer::~FbServer() {
    stop();
}

bool FbServer::start(QString* error) {
    // Calling start again stops the server already running before starting another.
    stop();
    if (!root_.isValid()) {
        if (error)
            *error =
                QStringLiteral("cannot create a folder for the server: ") + root_.errorString();
        return false;
    }
    // Another process may grab the port between the probe and the server's bind.
    QString lastError;
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freeLoopbackPort();
        if (port_ == 0) {
            lastError = QStringLiteral("no free loopback port");
            continue;
        }
        if (runScript({QStringLiteral("start"), root_.path(), QString::number(port_), password_},
                      &lastError)) {
            running_ = true;
            return true;
        }
    }
    // After three failed attempts the port goes back to 0 and only the last attempt's error is
    // reported.
    port_ = 0;
    if (error)
        *error = lastError;
    return false;
}

void FbServer::stop() {
    if (!running_)
        return;
    // Cleared before the script runs, so a second stop returns at once even when this one failed.
    running_ = false;
    runScript({QStringLiteral("stop"), root_.path()}, nullptr);
}

QString FbServer::connectionName(const QString& dbPath) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(dbPath);
}
