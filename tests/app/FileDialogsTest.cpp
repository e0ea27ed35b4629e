// The save dialog as the user meets it: a name typed without an extension takes the extension of the
// type picked in the dialog, and the question before writing over a file names that file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>

#include "AnswerModal.h"
#include "app/FileDialogs.h"
#include "app/Messages.h"

using namespace qm764;
using namespace qm764::app::testing;

namespace {

const QString GraphFilter =
    "Graph file(*.ghf,only for QM764)|*.GHF|TXT file(*.txt,data seperated by tab)|*.TXT|"
    "EXCEL file format(*.CSV,seperated by comma)|*.CSV";
const QString GridFilter =
    "TXT file(*.txt,data seperated by tab)|*.TXT|EXCEL file format(*.csv,seperated by comma) |*.CSV";

// The user picks the type entry by entry with the arrow key (none: leaves it as it came up), types the
// name and accepts. As a QDialog: the file dialog keeps its accept() to itself.
void pickTypeAndName(QDialog& dialog, int picked, const QString& typed) {
    ASSERT_TRUE(qobject_cast<QFileDialog*>(&dialog));
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_TRUE(types);
    for (int i = 0; i < picked; ++i) QTest::keyClick(types, Qt::Key_Down);
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    name->setText(typed);
    dialog.accept();
}

struct TypeCase {
    const char* name;
    const QString* filter;
    const char* suffix;
    int picked;  // entries moved down from the first; 0: the type the dialog came up with
    const char* typed;
    const char* saved;
    friend void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }
};

class SaveDialogType : public ::testing::TestWithParam<TypeCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(SaveDialogType, CompletesATypedNameWithThePickedType) {
    const TypeCase& c = GetParam();
    answerNextModal<QDialog>([&](QDialog& dialog) { pickTypeAndName(dialog, c.picked, c.typed); });
    const TFileDialogAnswer answer = app::runSaveDialog(nullptr, {*c.filter, c.suffix, dir.path()});
    EXPECT_EQ(answer.fileName, dir.filePath(c.saved));
    EXPECT_EQ(answer.filterIndex, c.picked);
    // What the main window makes of the answer is that same name.
    EXPECT_EQ(app::savedFileName({*c.filter, c.suffix, dir.path()}, answer), dir.filePath(c.saved));
}

INSTANTIATE_TEST_SUITE_P(
    , SaveDialogType,
    ::testing::Values(TypeCase{"ChartTypeAsItCameUp", &GraphFilter, "GHF", 0, "set2b", "set2b.GHF"},
                      TypeCase{"TxtPicked", &GraphFilter, "GHF", 1, "set2b", "set2b.txt"},
                      TypeCase{"CsvPicked", &GraphFilter, "GHF", 2, "set2b", "set2b.csv"},
                      // A name with its own extension keeps it: the name decides what is written.
                      TypeCase{"OwnExtensionKept", &GraphFilter, "GHF", 1, "set2b.csv", "set2b.csv"},
                      TypeCase{"TableAsItCameUp", &GridFilter, "TXT", 0, "rows", "rows.TXT"},
                      TypeCase{"TableCsvPicked", &GridFilter, "TXT", 1, "rows", "rows.csv"}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// The file the type gives is the one the dialog asks about before writing over it.
TEST(SaveDialog, AsksAboutTheFileOfThePickedType) {
    QTemporaryDir dir;
    QFile old(dir.filePath("set2b.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    app::setConfirmSink({});
    int asked = 0;
    answerNextModal<QDialog>([&](QDialog& dialog) {
        answerNextModal<QMessageBox>([&](QMessageBox& box) {
            ++asked;
            EXPECT_TRUE(box.text().contains("set2b.txt")) << box.text().toStdString();
            box.button(QMessageBox::Yes)->click();
        });
        pickTypeAndName(dialog, 1, "set2b");
    });
    const TFileDialogAnswer answer = app::runSaveDialog(nullptr, {GraphFilter, "GHF", dir.path()});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(answer.fileName, dir.filePath("set2b.txt"));
}

}  // namespace
