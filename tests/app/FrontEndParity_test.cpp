// The window and nominex-cli on the same folder with the same rules: the same new names.
#include "tests/QtPrinters.h"
#include "tests/app/WindowFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One rule set, said to each front end in its own way.
struct ParityCase {
    const char* what;
    QStringList files;
    std::function<void(Ui::MainWindow&)> setWindow;
    QStringList options;
};

void PrintTo(const ParityCase& c, std::ostream* os)
{
    *os << c.what;
}

class FrontEndParity : public WindowFixture, public testing::WithParamInterface<ParityCase> {
protected:
    QStringList commandLineNames(const QStringList& options) const
    {
        QProcess process;
        process.start(QStringLiteral(NOMINEX_CLI), options + QStringList{u"--json"_s, u"--all"_s, folder()});
        process.waitForFinished(60000);
        QStringList names;
        for (const auto& row : QJsonDocument::fromJson(process.readAllStandardOutput()).array())
            names.append(row.toObject().value(u"new"_s).toString());
        return names;
    }
};

TEST_P(FrontEndParity, BothFrontEndsNameAlike)
{
    const ParityCase& c = GetParam();
    makeFiles(c.files);
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    c.setWindow(ui());
    awaitJob(layer->updateNames());
    ASSERT_EQ(newNames().size(), c.files.size());
    EXPECT_NE(newNames(), c.files) << "the rules change some name";
    EXPECT_EQ(newNames(), commandLineNames(c.options));
}

void lowerCase(Ui::MainWindow& ui)
{
    ui.change_case->setChecked(true);
    ui.the_case->setCurrentIndex(ui.the_case->findText(u"lowercase"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FrontEndParity,
    testing::Values(
        ParityCase{"a name that stays is kept by its own item", {u"ABC"_s, u"abc"_s}, lowerCase, {u"--case"_s, u"lower"_s}},
        ParityCase{"a name left empty keeps its extension alone", {u"IMG_7.JPG"_s, u"notes.md"_s},
                   [](Ui::MainWindow& ui) { ui.inc_original_name->setChecked(false); }, {u"--no-original"_s}},
        ParityCase{"numbering repeats of an empty stem", {u"a.JPG"_s, u"b.JPG"_s},
                   [](Ui::MainWindow& ui) { ui.inc_original_name->setChecked(false); }, {u"--no-original"_s}}));

} // namespace
