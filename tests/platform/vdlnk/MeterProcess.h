// qm764-meter-sim run as a second process for one test, ended with it.
#pragma once

#include <QProcess>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace qm764::vdlnk::test {

class MeterProcess {
public:
    explicit MeterProcess(const QStringList& options = {});
    ~MeterProcess();
    MeterProcess(const MeterProcess&) = delete;
    MeterProcess& operator=(const MeterProcess&) = delete;

    // 0 when the tool did not come up.
    std::uint16_t port() const { return port_; }
    QByteArray connection() const { return "tcp:127.0.0.1:" + QByteArray::number(port_); }

private:
    std::unique_ptr<QProcess> process_;
    std::uint16_t port_ = 0;
};

}  // namespace qm764::vdlnk::test
