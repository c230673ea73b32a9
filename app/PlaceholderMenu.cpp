#include "app/PlaceholderMenu.h"

#include "app/QtControls.h"
#include "engine/VOKApplication.h"
#include "platform/CalendarFormat.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("PlaceholderMenu", text);
}

// The free-form dates offered ready-made; any other calendar format can be typed.
const char* const dateFormats[] = {"%Y-%m-%d", "%Y%m%d", "%Y-%m-%d %H.%M.%S", "%H%M%S", "%Y", "%B %Y"};

// The layout tokens in groups of the same order of year, month and day.
QList<QList<QString VOKApplication::*>> tokenGroups()
{
    using E = VOKApplication;
    return {{&E::YYYY_MM_DD_localized, &E::YY_MM_DD_localized},
            {&E::MM_DD_YYYY_localized, &E::MM_DD_YY_localized, &E::MM_DD_localized},
            {&E::YYYY_DD_MM_localized, &E::YY_DD_MM_localized},
            {&E::DD_MM_YYYY_localized, &E::DD_MM_YY_localized, &E::DD_MM_localized}};
}

// The metadata tags offered ready-made, with what each holds; any other tag name can be typed.
struct MetadataTag {
    const char* title;
    const char* tag;
};

const MetadataTag metadataTags[] = {
    {QT_TRANSLATE_NOOP("PlaceholderMenu", "Camera make"), "Make"},
    {QT_TRANSLATE_NOOP("PlaceholderMenu", "Camera model"), "Model"},
    {QT_TRANSLATE_NOOP("PlaceholderMenu", "Lens"), "LensModel"},
    {QT_TRANSLATE_NOOP("PlaceholderMenu", "ISO speed"), "ISO"},
    {QT_TRANSLATE_NOOP("PlaceholderMenu", "Image width"), "ImageWidth"},
    {QT_TRANSLATE_NOOP("PlaceholderMenu", "Image height"), "ImageHeight"},
    {QT_TRANSLATE_NOOP("PlaceholderMenu", "Artist"), "Artist"},
    {QT_TRANSLATE_NOOP("PlaceholderMenu", "Album"), "Album"},
    {QT_TRANSLATE_NOOP("PlaceholderMenu", "Title"), "Title"},
    {QT_TRANSLATE_NOOP("PlaceholderMenu", "Track"), "Track"},
    {QT_TRANSLATE_NOOP("PlaceholderMenu", "Duration"), "Duration"},
};

void addInsertion(QMenu& menu, QtTextField& field, const QString& title, const QString& placeholder)
{
    QObject::connect(menu.addAction(title), &QAction::triggered, &menu,
                     [&field, placeholder] { field.insertAtCursor(placeholder); });
}

// A date placeholder, titled with what it gives for today.
void addDateInsertion(QMenu& menu, QtTextField& field, const VOKApplication& engine, const QString& placeholder)
{
    const QString today = engine.replaceInsertConstants(placeholder, dateNow());
    addInsertion(menu, field, placeholder % u"\t" % today, placeholder);
}

} // namespace

void fillPlaceholderMenu(QMenu& menu, const VOKApplication& engine, QtTextField& field)
{
    QtMenu engineMenu(&menu);
    addInsertion(menu, field, translated(QT_TRANSLATE_NOOP("PlaceholderMenu", "Counter")) % u"\t«#»", QStringLiteral("«#»"));
    addInsertion(menu, field, translated(QT_TRANSLATE_NOOP("PlaceholderMenu", "Folder name")) % u"\t«ƒ»", QStringLiteral("«ƒ»"));
    VOKApplication::addSeparator(&engineMenu);
    for (const char* format : dateFormats)
        addDateInsertion(menu, field, engine, u"«date " % QString::fromLatin1(format) % u"»");
    for (const auto& group : tokenGroups()) {
        VOKApplication::addSeparator(&engineMenu);
        for (QString VOKApplication::*token : group)
            addDateInsertion(menu, field, engine, engine.*token);
    }
    // Each file's own values: a file without the tag is refused, not half named.
    QMenu* metadata = menu.addMenu(translated(QT_TRANSLATE_NOOP("PlaceholderMenu", "File metadata")));
    for (const auto& [title, tag] : metadataTags) {
        const QString placeholder = u"«meta:" % QString::fromLatin1(tag) % u"»";
        addInsertion(*metadata, field, translated(title) % u"\t" % placeholder, placeholder);
    }
}
