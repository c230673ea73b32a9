/*
 * Shows one warning alert and reports which button ended it. Where displayAvailable finds no
 * screen, the texts go to standard error and the alternate answer comes back at once, since a
 * modal box there could never be dismissed.
 */
#include "launcher/AlertPanel.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Qt platforms that draw without anything on screen: a modal alert there would wait for ever.
const QStringList unseenPlatforms{u"offscreen"_s, u"minimal"_s};

void writeToStandardError(const AlertPanelTexts& texts)
{
    QString text = texts.message + u'\n' + texts.informativeText;
    if (!text.endsWith(u'\n'))
        text += u'\n';
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

} // namespace

bool displayAvailable()
{
    const bool named = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Only the plugin name before the first colon counts, so "offscreen:anything" is still
    // offscreen. An unset variable gives an empty name and leaves the choice to DISPLAY and
    // WAYLAND_DISPLAY.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0);
    return named && !unseenPlatforms.contains(platform);
}

int runAlertPanel(const AlertPanelTexts& texts, int& argc, char** argv)
{
    if (!displayAvailable()) {
        writeToStandardError(texts);
        return AlertAlternateReturn;
    }
    QApplication application(argc, argv);
    QMessageBox box(QMessageBox::Warning, texts.title, texts.message);
    box.setInformativeText(texts.informativeText);
    QPushButton* defaultButton = box.addButton(texts.defaultButton, QMessageBox::AcceptRole);
    box.setDefaultButton(defaultButton);
    // Escape first falls to the only button; when an alternate is given, the next line moves it
    // there.
    box.setEscapeButton(defaultButton);
    if (texts.alternateButton)
        box.setEscapeButton(box.addButton(*texts.alternateButton, QMessageBox::RejectRole));
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    return box.clickedButton() == defaultButton ? AlertDefaultReturn : AlertAlternateReturn;
}
