// A named pipe where a user might name a file. Nobody writes to it, so opening it for reading would
// wait for a writer for good. Code that should refuse it but opens it anyway must fail its test, not
// hang it: a writer stands by, meets every open for reading at once and leaves, so such a reader finds
// the pipe empty and goes on.
#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

class StandbyPipe {
public:
    explicit StandbyPipe(const QString& path) : path_(QFile::encodeName(path)) {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (made_) writer_ = std::thread([this] { standBy(); });
    }
    ~StandbyPipe() {
        if (!made_) return;
        stop_ = true;
        // A reader of our own, held open, lets the writer's waiting open return and keeps any later one
        // from waiting.
        const int reader = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_.join();
        if (reader >= 0) ::close(reader);
        ::unlink(path_.constData());
    }
    StandbyPipe(const StandbyPipe&) = delete;
    StandbyPipe& operator=(const StandbyPipe&) = delete;

    bool made() const { return made_; }
    // How often the writer found the pipe open for reading so far: none unless something opened it.
    int readersMet() const { return met_; }

private:
    void standBy() {
        while (!stop_) {
            const int fd = ::open(path_.constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            // Counted before the reader can see the end of the pipe.
            if (!stop_) ++met_;
            ::close(fd);
        }
    }

    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> stop_ = false;
    std::atomic<int> met_ = 0;
    std::thread writer_;
};
