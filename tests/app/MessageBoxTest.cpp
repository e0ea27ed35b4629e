// The program's message boxes show their text as it stands. A file named like markup would otherwise
// be drawn as such: Qt takes a text that looks like rich text for rich text.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <functional>

#include "AnswerModal.h"
#include "OpenFixture.h"
#include "app/FileDialogs.h"

using namespace qm764;
using namespace qm764::app::testing;

namespace {

const QString RichName = "<font size=7 color=red>HUGE RED.ghf";

// What the user sees of the box: its text, and whether any label of it would format markup.
void expectLiteral(QMessageBox& box, const QString& text) {
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.text(), text);
    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    const auto shown =
        std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == text; });
    ASSERT_NE(shown, labels.end());
    EXPECT_EQ((*shown)->textFormat(), Qt::PlainText);
}

class MessageBox : public OpenFixture {
protected:
    void SetUp() override {
        OpenFixture::SetUp();
        app::setMessageSink({});  // the real boxes
        app::setConfirmSink({});
    }
};

TEST_F(MessageBox, EveryKindShowsItsTextLiterally) {
    const QString text = "Cannot open file \"" + RichName + "\".";
    const std::function<void()> boxes[] = {
        [&] { app::ShowMessage(nullptr, text); },
        [&] { app::ShowError(nullptr, text); },
        [&] { app::Confirm(nullptr, text, app::TButtons::YesNo); },
        [&] { app::Confirm(nullptr, text, app::TButtons::YesNoCancel); },
    };
    for (const auto& show : boxes) {
        int answered = 0;
        answerNextModal<QMessageBox>([&](QMessageBox& box) {
            ++answered;
            expectLiteral(box, text);
            box.done(QMessageBox::Ok);
        });
        show();
        EXPECT_EQ(answered, 1);
    }
}

// The whole road: a chart file of that name that is not there, opened from the command line.
TEST_F(MessageBox, AFileNamedLikeMarkupIsNamedLiterally) {
    auto main = openMain();
    const QString path = dir.filePath(RichName);
    int answered = 0;
    answerNextModal<QMessageBox>([&](QMessageBox& box) {
        ++answered;
        EXPECT_TRUE(box.text().contains(RichName)) << box.text().toStdString();
        expectLiteral(box, box.text());
        box.done(QMessageBox::Ok);
    });
    main->OpenFile(path);
    EXPECT_EQ(answered, 1);
}

// Qt's own dialogs ask with boxes of their own: saving over a file of that name, the save dialog's
// question names it literally too.
TEST_F(MessageBox, TheSaveDialogsOverwriteQuestionNamesTheFileLiterally) {
    auto main = openMain();
    const QString path = writeFile(RichName, "old");
    int asked = 0;
    // As a QDialog: the file dialog keeps its accept() to itself.
    answerNextModal<QDialog>([&](QDialog& dialog) {
        answerNextModal<QMessageBox>([&](QMessageBox& box) {
            ++asked;
            EXPECT_TRUE(box.text().contains(RichName)) << box.text().toStdString();
            expectLiteral(box, box.text());
            box.button(QMessageBox::Yes)->click();
        });
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_TRUE(files);
        files->selectFile(path);
        dialog.accept();
    });
    const QString chosen =
        app::runSaveDialog(main.get(), {QStringLiteral("|*.ghf"), "ghf", dir.path()}).fileName;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(chosen, path);
}

}  // namespace
