// A program killed in the middle of its work (kill -9): the work runs in a forked child, which then
// stands still until the test kills it.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

class KilledChild {
public:
    // The child's work calls standStill where the kill is to come; it never returns from there. A
    // work that returns without calling it has failed, and its child ends at once.
    using Work = std::function<void(const std::function<void()>& standStill)>;

    // Runs work in a child and returns once the child stands still (or has ended).
    explicit KilledChild(const Work& work) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            work([&] {
                if (::write(ready[1], "x", 1) != 1) ::_exit(1);
                for (;;) ::pause();
            });
            ::_exit(1);
        }
        ::close(ready[1]);
        char done = 0;
        reached_ = pid_ > 0 && ::read(ready[0], &done, 1) == 1;
        ::close(ready[0]);
    }
    ~KilledChild() { kill(); }
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    // Whether the child stands where it is to be killed.
    bool reached() const { return reached_; }

    // Kills the child with SIGKILL and waits for its end; true when the signal ended it.
    bool kill() {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        const bool killed = ::waitpid(pid_, &status, 0) == pid_ && WIFSIGNALED(status);
        pid_ = -1;
        return killed;
    }

private:
    pid_t pid_ = -1;
    bool reached_ = false;
};
