// qm764-meter-sim run as a second process for one test, ended with it.
#pragma once

#include <QProcess>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <memory>

namespace qm764::vdlnk::test {

class MeterProcess {
public:
    // Port 0 lets the tool pick a free one; a given port brings a meter back where one was.
    explicit MeterProcess(const QStringList& options = {}, std::uint16_t port = 0);
    ~MeterProcess();
    MeterProcess(const MeterProcess&) = delete;
    MeterProcess& operator=(const MeterProcess&) = delete;

    // 0 when the tool did not come up.
    std::uint16_t port() const { return port_; }
    QByteArray connection() const { return "tcp:127.0.0.1:" + QByteArray::number(port_); }
    // For SIGSTOP and SIGCONT; 0 when not running.
    qint64 pid() const { return process_->processId(); }
    // Ends the tool at once and waits until it is gone, so its port is free again.
    void kill();

private:
    std::unique_ptr<QProcess> process_;
    std::uint16_t port_ = 0;
};

}  // namespace qm764::vdlnk::test
