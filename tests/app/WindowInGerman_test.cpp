// The window in German: its strings are translated, and the choices whose titles the
// translation changes (cases, extension actions, date sources) name files as in English.
#include "tests/app/WindowFixture.h"
#include "tests/QtPrinters.h"

#include "app/WindowTranslation.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QScrollArea>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class WindowInGermanTest : public WindowFixture {
protected:
    // The translators are installed in the initializer list, before the body runs, but the base
    // fixture has already built its window untranslated; the member keeps the returned translators
    // for the test's life.
    WindowInGermanTest()
        : translations_(installWindowTranslations(QStringLiteral(NOMINEX_BUNDLE_TRANSLATIONS), QLocale(QLocale::German)))
    {
        // Made anew, so that the window's strings are made under the translation.
        layer.reset();
        window = std::make_unique<MainWindow>();
        layer = std::make_unique<WindowScriptLayer>(*engine, *window, journalStore());
    }

    Translators translations_;
};

TEST_F(WindowInGermanTest, TheWindowSpeaksGerman)
{
    // An empty result means no translation was found, and every check after this one would be
    // meaningless.
    ASSERT_FALSE(translations_.empty());
    EXPECT_EQ(ui().source_box->title(), u"Quelle"_s);
    EXPECT_EQ(ui().the_case->itemText(0), u"GROSSBUCHSTABEN"_s);
    EXPECT_EQ(ui().prefix_date_to_use->itemText(2), u"Änderungsdatum"_s);
    EXPECT_EQ(ui().action_reset_rules->text(), u"&Regeln zurücksetzen"_s);
    EXPECT_EQ(table().headerData(ItemTableModel::NewColumn, Qt::Horizontal, Qt::DisplayRole).toString(), u"Neuer Name"_s);
    // Item 2 of the extension list is "png" in both languages.
    EXPECT_EQ(ui().extension_popup->itemText(2), u"png"_s) << "extensions are no words to translate";
}

TEST_F(WindowInGermanTest, TheLongerGermanWordsStillFitNineSixtyBySixHundred)
{
    window->resize(960, 600);
    window->show();
    // Lets the layout settle at the new size before any width is read.
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(960, 600));
    // The rules' contents fit the viewport's width, so the German labels do not force a sideways
    // scroll.
    EXPECT_LE(ui().rules_contents->minimumSizeHint().width(), ui().rules_panel->viewport()->width());
    // The row of commands still fits the work area with the longer German button texts.
    EXPECT_LE(ui().actions_row->minimumSize().width(), ui().work_area->width());
}

TEST_F(WindowInGermanTest, CasesExtensionActionsAndDateSourcesNameAsInEnglish)
{
    // A name with mixed-case words and a mixed-case extension, so every case rule gives a distinct
    // result.
    const QString name = u"holiday PHOTO.Jpeg"_s;
    makeFiles({name});
    QFile file(folder() + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A fixed modification time of 2021-03-04 12:00 makes the "date modified" result known ahead
    // of time.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(12, 0)), QFileDevice::FileModificationTime));
    file.close();
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    // Today's date in the same layout that the «YYYY-MM-DD» placeholder gives.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);

    // Each case picks its rule by item index, never by title. The translation changes the titles,
    // so the resulting names must match the English ones exactly.
    struct Case {
        const char* name;
        std::function<void(Ui::MainWindow&)> choose;
        QString newName;
    } const cases[] = {
        {"upper case", [](Ui::MainWindow& ui) { ui.change_case->setChecked(true); ui.the_case->setCurrentIndex(0); },
         u"HOLIDAY PHOTO.Jpeg"_s},
        {"lower case", [](Ui::MainWindow& ui) { ui.change_case->setChecked(true); ui.the_case->setCurrentIndex(1); },
         u"holiday photo.Jpeg"_s},
        {"title case", [](Ui::MainWindow& ui) { ui.change_case->setChecked(true); ui.the_case->setCurrentIndex(2); },
         u"Holiday Photo.Jpeg"_s},
        {"sentence case", [](Ui::MainWindow& ui) { ui.change_case->setChecked(true); ui.the_case->setCurrentIndex(3); },
         u"Holiday photo.Jpeg"_s},
        {"a typed extension", [](Ui::MainWindow& ui) { ui.extension_matrix_typed->setChecked(true); ui.extension->setText(u"txt"_s); },
         u"holiday PHOTO.txt"_s},
        {"an extension from the list", [](Ui::MainWindow& ui) { ui.extension_matrix_chosen->setChecked(true); ui.extension_popup->setCurrentIndex(2); },
         u"holiday PHOTO.png"_s},
        {"an upper-case extension", [](Ui::MainWindow& ui) { ui.extension_matrix_case->setChecked(true); ui.ext_case->setCurrentIndex(0); },
         u"holiday PHOTO.JPEG"_s},
        {"a lower-case extension", [](Ui::MainWindow& ui) { ui.extension_matrix_case->setChecked(true); ui.ext_case->setCurrentIndex(1); },
         u"holiday PHOTO.jpeg"_s},
        {"the date modified", [](Ui::MainWindow& ui) { ui.prefix->setText(u"«YYYY-MM-DD» "_s); ui.prefix_date_to_use->setCurrentIndex(2); },
         u"2021-03-04 holiday PHOTO.Jpeg"_s},
        {"today's date", [](Ui::MainWindow& ui) { ui.suffix->setText(u" «YYYY-MM-DD»"_s); ui.suffix_date_to_use->setCurrentIndex(0); },
         u"holiday PHOTO "_s + today + u".Jpeg"_s},
    };
    for (const Case& c : cases) {
        // Resetting the rules first leaves only this case's rule active, so earlier cases do not
        // add to the result.
        ui().action_reset_rules->trigger();
        c.choose(ui());
        // The case's name is attached to each failure, so a failing row of the table can be told
        // apart.
        ASSERT_TRUE(awaitJob(layer->updateNames())) << c.name;
        EXPECT_EQ(newNames(), QStringList{c.newName}) << c.name;
    }
}

} // namespace
