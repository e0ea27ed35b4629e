// The modes of folders and files apply to a test run as root (as on CI) too: for the life of one
// object, the calling thread works without the capabilities that pass over them (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER), nor may it give a file another owner or a group it is not in
// (CAP_CHOWN), as a user may not. They stay permitted, so they come back afterwards. Capabilities
// belong to each thread: only what this thread does is bound.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Whether the calling thread has capability cap in effect: root run without it (setpriv, a container)
// may not do what it allows either.
inline bool hasCapability(int cap) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    return syscall(SYS_capget, &header, data) == 0 && (data[cap / 32].effective & (1u << (cap % 32))) != 0;
}

class DroppedCapabilities {
public:
    DroppedCapabilities() {
        if (syscall(SYS_capget, &header_, old_) != 0) return;
        __user_cap_data_struct fewer[2] = {old_[0], old_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN})
            fewer[cap / 32].effective &= ~(1u << (cap % 32));
        dropped_ = syscall(SYS_capset, &header_, fewer) == 0;
    }
    ~DroppedCapabilities() {
        if (dropped_) syscall(SYS_capset, &header_, old_);
    }
    DroppedCapabilities(const DroppedCapabilities&) = delete;
    DroppedCapabilities& operator=(const DroppedCapabilities&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct old_[2]{};
    bool dropped_ = false;
};
