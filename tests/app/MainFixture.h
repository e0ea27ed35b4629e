// A main window with everything it touches outside replaced: a temporary settings file and
// documents folder, a recording link, recorded delays, pages and quits, captured messages.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <deque>
#include <memory>
#include <vector>

#include "FakeLink.h"
#include "app/Messages.h"
#include "app/UMain.h"
#include "platform/protocol/MeterProtocol.h"
#include "platform/win/Settings.h"

namespace qm764::app::testing {

using meter::testing::FakeLink;
using meter::testing::Op;

// A status reply as the meter frames it.
struct Status {
    std::uint8_t flags = 0x18;  // dBA, FAST
    std::uint8_t memory = 0;
    std::uint8_t range = 0x88;
    std::uint8_t maxMinCode = 0;
    std::uint16_t level = 0;
    std::uint8_t second = 0x56, minute = 0x34, hour = 0x12;  // BCD
};

inline protocol::TMeterReply statusReply(const Status& s, std::uint8_t sequence) {
    protocol::TMeterReply r{};
    r[0] = protocol::STX;
    r[1] = s.flags;
    r[2] = s.memory;
    r[3] = s.range;
    r[4] = s.maxMinCode;
    r[5] = std::uint8_t(s.level >> 8);
    r[6] = std::uint8_t(s.level & 0xFF);
    r[15] = s.second;
    r[16] = s.minute;
    r[17] = s.hour;
    r[30] = sequence;
    r[31] = protocol::ETX;
    return r;
}

class MainFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeLink link;
    Status meterStatus;  // what the fake meter answers to a status poll
    std::vector<unsigned> delays;
    std::vector<QUrl> opened;
    bool pagesOpen = true;  // what the desktop answers: false when it has no program for a page
    std::vector<QString> messages;
    int quits = 0;
    QString documents;
    double now = 46369.5;  // the clock the windows read: 13 December 2026, noon
    // What the next save and open dialogs answer, in turn (none left: cancelled), and what they were asked.
    // A save answer may name the type picked in the dialog as well.
    QList<TFileDialogAnswer> saveAnswers;
    QStringList openAnswers;
    std::vector<TFileDialogRequest> saveRequests, openRequests;
    // The user's answers to the confirmation questions, in turn, and the questions asked.
    std::deque<TAnswer> answers;
    std::vector<QString> questions;

    // From now on the questions are answered from answers (none left: Cancel). Strict: a question
    // without an answer waiting fails the test.
    void answerQuestions(bool strict) {
        setConfirmSink([this, strict](const QString& text, TButtons) {
            questions.push_back(text);
            if (strict) {
                EXPECT_FALSE(answers.empty()) << "unexpected question " << text.toStdString();
            }
            if (answers.empty()) return TAnswer::Cancel;
            const TAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
    }

    void SetUp() override {
        documents = dir.filePath("Documents");
        setMessageSink([this](const QString& text) { messages.push_back(text); });
        link.responder = [this](const protocol::TMeterCommand& frame) {
            protocol::TMeterReply reply{};
            if (frame[1] == protocol::cmdIdentify) {
                reply[23] = '7';
                reply[24] = '6';
                reply[25] = '4';
            } else if (frame[1] == protocol::cmdStatus) {
                reply = statusReply(meterStatus, frame[5]);
            }
            return reply;
        };
    }
    void TearDown() override {
        setConfirmSink({});
        setMessageSink({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString settingsFile() const { return dir.filePath("QM764.conf"); }

    TMainEnvironment environment() {
        TMainEnvironment env;
        env.settingsFile = settingsFile();
        env.documentsFolder = [this] { return documents; };
        env.programFolder = dir.filePath("program");
        env.programDataFolder = dir.filePath("data");
        env.delay = [this](unsigned ms) { delays.push_back(ms); };
        env.openUrl = [this](const QUrl& url, const std::function<void()>& failed) {
            opened.push_back(url);
            if (!pagesOpen) failed();
        };
        env.quit = [this] { ++quits; };
        env.now = [this] { return now; };
        env.link = &link;
        env.saveFileName = [this](const TFileDialogRequest& request) {
            saveRequests.push_back(request);
            return saveAnswers.isEmpty() ? TFileDialogAnswer() : saveAnswers.takeFirst();
        };
        env.openFileName = [this](const TFileDialogRequest& request) {
            openRequests.push_back(request);
            return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
        };
        return env;
    }

    std::unique_ptr<TfrmMain> makeMain() { return std::make_unique<TfrmMain>(environment()); }

    // A main window that has been shown once (panel open, main timer running).
    std::unique_ptr<TfrmMain> shownMain() {
        auto main = makeMain();
        main->resize(900, 600);
        main->show();
        return main;
    }

    // Ticks of the main timer until the meter is connected.
    void connect(TfrmMain& main) {
        main.MainTimerTimer();
        ASSERT_TRUE(main.Meter.Connected);
    }

    std::optional<double> stored(const QString& name) const {
        return win::SettingsStore(settingsFile()).readDouble(name);
    }
};

inline bool samePicture(const QPixmap& a, const QPixmap& b) {
    return !a.isNull() && !b.isNull() && a.toImage() == b.toImage();
}

}  // namespace qm764::app::testing
