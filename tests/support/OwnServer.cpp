#include "support/OwnServer.h"

#include "support/LoopbackPort.h"

#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace wc::test {
namespace {

void runServerScript(const QStringList& arguments) {
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(sourcePath("scripts/pgserver.sh"), arguments);
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        throw std::runtime_error("pgserver.sh " + arguments.join(' ').toStdString() +
                                 " failed: " + script.readAll().toStdString());
}

} // namespace

OwnServer::OwnServer(bool tls, const QString& password)
    : cluster_(folder_.path() + "/cluster"),
      tls_(tls), address_{QStringLiteral("127.0.0.1"), freeLoopbackPort(), password} {
    // As root the server runs as the postgres account, which must be able to enter the folder.
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther);
    start();
}

OwnServer::~OwnServer() {
    try {
        stop();
    } catch (const std::exception&) {
        // The folder goes anyway; a server left running would find its cluster gone.
    }
}

void OwnServer::start() {
    runServerScript(
        {"start", cluster_, QString::number(address_.port), address_.password, tls_ ? "tls" : "plain"});
}

void OwnServer::stop() {
    runServerScript({"stop", cluster_});
}

} // namespace wc::test
