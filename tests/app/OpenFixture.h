// A main window for File > Open, the table window and table to graph: the loops that let messages
// through hand them over on every row, so a click queued with a zero timer is seen at the first row.
#pragma once

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

#include "MainFixture.h"
#include "app/BusyLoop.h"
#include "app/UList.h"
#include "app/UScope.h"
#include "app/graph/UGraph.h"

namespace qm764::app::testing {

class OpenFixture : public MainFixture {
protected:
    const QLocale userLocale;
    qint64 clock = 0;

    void SetUp() override {
        MainFixture::SetUp();
        // Day-first dates and a decimal point unless a test says otherwise.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override {
        QLocale::setDefault(userLocale);
        MainFixture::TearDown();
    }

    std::unique_ptr<TfrmMain> openMain() {
        TMainEnvironment env = environment();
        env.pumpClock = [this] { return clock += MessagePump::kIntervalMs; };
        auto main = std::make_unique<TfrmMain>(env);
        main->resize(900, 600);
        main->show();
        // The Real-Time Graph the program opens with would count among the graph windows here.
        if (QMdiSubWindow* frame = main->frameOf(main->State.RealTimeGraph)) frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return main;
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    template <class Window>
    static std::vector<Window*> windows(const TfrmMain& main) {
        std::vector<Window*> found;
        for (QMdiSubWindow* frame : main.ClientArea->subWindowList())
            if (auto* w = qobject_cast<Window*>(frame->widget()); w && frame->isVisible()) found.push_back(w);
        return found;
    }

    // The progress window with that caption, while it exists.
    static TfrmScope* progressWindow(const TfrmMain& main, const QString& caption) {
        for (TfrmScope* scope : main.findChildren<TfrmScope*>())
            if (scope->windowTitle() == caption) return scope;
        return nullptr;
    }

    // Runs at the first hand-over of messages inside the loop that follows.
    static void atFirstHandOver(std::function<void()> act) { QTimer::singleShot(0, std::move(act)); }

    static void activate(TfrmMain& main, QWidget* child) {
        main.ClientArea->setActiveSubWindow(main.frameOf(child));
    }
};

}  // namespace qm764::app::testing
