/*
 * Checks that TVersionInfo writes a file version into a linked label, both when the label is
 * linked and again on Loaded(), overwriting any caption. A file without version data gives an
 * empty caption, and design mode shows a placeholder. Deleting the label clears the link.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <memory>

#include "controls/VersionInfo.h"

namespace {

// This test program carries the product's version block in its own file.
TEST(TVersionInfo, LinkedLabelShowsTheProgramsFileVersion) {
    QWidget window;
    auto* label = new QLabel("stored caption", &window);
    auto* info = new TVersionInfo(&window);
    info->SetFileVersionLabel(label);
    EXPECT_EQ(label->text(), "4.6.0.0");
    label->setText("changed");
    info->Loaded();
    EXPECT_EQ(label->text(), "4.6.0.0");
}

TEST(TVersionInfo, ProgramFileWithoutVersionGivesAnEmptyCaption) {
    QWidget window;
    auto* label = new QLabel("stored caption", &window);
    // The second argument names the file whose version is read.
    auto* info = new TVersionInfo(&window, "/bin/sh");
    info->SetFileVersionLabel(label);
    info->Loaded();
    EXPECT_EQ(label->text(), QString());
}

TEST(TVersionInfo, DesigningShowsThePlaceholder) {
    QWidget window;
    auto* label = new QLabel(&window);
    auto* info = new TVersionInfo(&window);
    info->setDesigning(true);
    info->SetFileVersionLabel(label);
    EXPECT_EQ(label->text(), "#File Version#");
}

TEST(TVersionInfo, ALabelDestroyedFirstIsForgotten) {
    QWidget window;
    auto* label = new QLabel(&window);
    // Lives on the stack, while the label is deleted by hand. The object must notice that
    // deletion.
    TVersionInfo info(&window);
    info.SetFileVersionLabel(label);
    delete label;
    EXPECT_EQ(info.FileVersionLabel(), nullptr);
    info.Loaded();  // must not touch the deleted label
    info.SetFileVersionLabel(nullptr);
}

}  // namespace
