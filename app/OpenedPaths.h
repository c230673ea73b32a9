// OpenedPaths: the files and folders handed to the window from outside, by its command line
// (a file manager's "Open With") and by drops from file managers.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QMimeData;
class WindowScriptLayer;

/// The local paths of a text/uri-list (RFC 2483: a URI a line, CR LF or LF, "#" comments):
/// the file: URIs of this machine (no host, "localhost" or its host name), percent escapes decoded to bytes
/// and the bytes kept as fileNameToText keeps them, so a name that is not UTF-8 stays whole.
/// Other URIs are passed over.
QStringList localPathsOfUriList(const QByteArray& uriList);

/// The local paths a drop carries: its text/uri-list read as localPathsOfUriList.
QStringList droppedPaths(const QMimeData& data);

/// The paths of the window's command-line arguments (argv[1] on, after Qt took its own):
/// each argument's bytes as a name's text, a relative path made absolute from the current
/// folder, and the dots in it resolved as the window resolves a typed folder.
QStringList pathsOfArguments(int argc, const char* const* argv);

/// Lists `paths` in the window as a file manager's user expects: one folder alone becomes the
/// chosen folder, its entries the rows; files, or several items, become the rows themselves
/// (a folder among them listed as a chosen folder is). Paths that name nothing are left out,
/// each with a line on standard error. False when nothing was listed.
bool openPaths(WindowScriptLayer& layer, const QStringList& paths);
