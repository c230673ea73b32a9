#include "platform/Process.h"

#include "platform/Exception.h"

#include <QProcess>

QByteArray runProcess(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that reads its input must see its end at once rather than wait for us.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        throw Exception(Exception::invalidArgument,
                        QStringLiteral("launch path not accessible: ") + program);
    process.waitForFinished(-1);
    return process.readAll();
}
