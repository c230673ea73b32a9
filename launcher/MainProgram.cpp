/*
 * Replaces the process with the main program. mainProgramArguments puts the absolute path as
 * argument 0, ahead of the launcher's own arguments, and execMainProgram hands them to execv as a
 * pointer array ending in a null pointer.
 */
#include "launcher/MainProgram.h"

#include "platform/FileNames.h"

#include <QFileInfo>

#include <unistd.h>

#include <vector>

QList<QByteArray> mainProgramArguments(const QByteArray& mainProgramPath, int argc, const char* const* argv)
{
    QList<QByteArray> arguments{mainProgramPath};
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}

void execMainProgram(const QString& path, int argc, const char* const* argv)
{
    const QByteArray fullPath = textToFileName(QFileInfo(path).absoluteFilePath());
    const QList<QByteArray> arguments = mainProgramArguments(fullPath, argc, argv);
    std::vector<char*> vector;
    // The extra slot is for the null pointer that ends the array execv reads.
    vector.reserve(size_t(arguments.size()) + 1);
    for (const QByteArray& argument : arguments)
        vector.push_back(const_cast<char*>(argument.constData()));
    vector.push_back(nullptr);
    execv(vector.front(), vector.data());
}
