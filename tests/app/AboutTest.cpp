/*
 * Checks the About box and its use as a splash screen. The About box must show the version text of
 * the program file it is given, and an empty caption for a file without a version section. As a
 * splash, it must be painted before the start-up delay blocks, then hide, clear its status label
 * and delete itself once the main window shows. Opened from the menu, it must be modal and accept
 * on OK, reject on the close box, and leave State.AboutBox null either way.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <QApplication>

#include "MainFixture.h"
#include "app/Startup.h"
#include "app/UAbout.h"

using namespace qm764::app::testing;

namespace {

TEST(TfrmAbout, ShowsThisProgramsVersion) {
    // The test program links the product's version block.
    auto* box = new TfrmAbout(nullptr);
    EXPECT_EQ(box->windowTitle(), "About Vemolant For Sound Level Meter");
    EXPECT_EQ(box->size(), QSize(311, 95));
    // This is the FileVersion text of the version block linked into the test program.
    EXPECT_EQ(box->Label2->text(), "4.6.0.0");
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMinimizeButtonHint);
    delete box;
}

TEST(TfrmAbout, AProgramFileWithoutVersionLeavesTheCaptionEmpty) {
    // /bin/sh is a program file that carries no version section.
    auto* box = new TfrmAbout(nullptr, nullptr, "/bin/sh");
    EXPECT_EQ(box->Label2->text(), QString());
    delete box;
}

using Splash = MainFixture;

TEST_F(Splash, ClosesOnceTheMainWindowIsShown) {
    QPointer<TfrmAbout> splash = TfrmAbout::CreateSplash();
    EXPECT_TRUE(splash->PaintedOnScreen());
    EXPECT_FALSE(splash->BitBtn1->isVisible());
    splash->Label4->setText("Loading...");
    auto main = makeMain();
    main->setSplash(splash);
    EXPECT_TRUE(splash->isVisible());  // still there while the main window is only built
    main->show();
    ASSERT_TRUE(splash);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(splash->Label4->text(), QString());
    // deleteLater only takes effect once posted DeferredDelete events are delivered; the QPointer
    // then turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());  // it freed itself
}

TEST_F(Splash, IsOnTheScreenBeforeTheStartUpWorkBlocks) {
    // The main window's first showing blocks in its delay: by then the splash must be painted.
    TMainEnvironment env = environment();
    int delays = 0;
    bool splashShown = false;
    QPointer<TfrmAbout> splash;
    // The delay is swapped for a probe that counts its calls and records whether a visible About
    // box was painted with its OK button hidden at that moment.
    env.delay = [&](unsigned) {
        ++delays;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* about = qobject_cast<TfrmAbout*>(w); about && about->isVisible()) splash = about;
        splashShown = splash && splash->PaintedOnScreen() && !splash->BitBtn1->isVisible();
    };
    auto main = qm764::app::startMainWindow(env);
    // Start-up is expected to go through exactly one delay.
    EXPECT_EQ(delays, 1);
    EXPECT_TRUE(splashShown);
    EXPECT_TRUE(main->isMaximized());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());  // closed once the main window was shown
}

TEST_F(Splash, MainWindowWithoutSplashShowsFine) {
    auto main = shownMain();
    EXPECT_TRUE(main->State.PanelWindow);
}

using AboutBox = MainFixture;

TEST_F(AboutBox, OpensTwiceWhateverClosedItTheFirstTime) {
    auto main = shownMain();
    QString version;
    // First time closed with the title bar's close box, second time with OK.
    QTimer::singleShot(0, main.get(), [&] {
        ASSERT_TRUE(main->State.AboutBox);
        EXPECT_TRUE(main->State.AboutBox->isModal());
        version = main->State.AboutBox->Label2->text();
        main->State.AboutBox->close();
    });
    main->About1Click();
    EXPECT_EQ(version, "4.6.0.0");
    // The pointer must be null here, so the second About1Click has to build a fresh box.
    EXPECT_TRUE(main->State.AboutBox.isNull());

    bool secondShown = false;
    QTimer::singleShot(0, main.get(), [&] {
        ASSERT_TRUE(main->State.AboutBox);
        secondShown = main->State.AboutBox->isVisible();
        main->State.AboutBox->BitBtn1->click();
    });
    main->About1Click();
    EXPECT_TRUE(secondShown);
    EXPECT_TRUE(main->State.AboutBox.isNull());
}

TEST_F(AboutBox, OkAcceptsTheCloseBoxRejects) {
    auto main = shownMain();
    const std::pair<const char*, int> cases[] = {{"OK", QDialog::Accepted}, {"close box", QDialog::Rejected}};
    for (const auto& [how, expected] : cases) {
        int result = -1;
        // Before C++20 a lambda cannot capture a structured binding, so how is copied into an
        // init-capture; comparing the std::string with "OK" compares text, not pointers.
        QTimer::singleShot(0, main.get(), [&, how = std::string(how)] {
            ASSERT_TRUE(main->State.AboutBox);
            QObject::connect(main->State.AboutBox, &QDialog::finished, [&](int r) { result = r; });
            if (how == "OK")
                main->State.AboutBox->BitBtn1->click();
            else
                main->State.AboutBox->close();
        });
        main->About1Click();
        EXPECT_EQ(result, expected) << how;
        EXPECT_TRUE(main->State.AboutBox.isNull()) << how;
    }
}

}  // namespace
