// One use's window: released when the use ends, on every path, and never named after it went away
// some other way (its owner freed it while a loop let messages through, say).
#pragma once

#include <QPointer>
#include <QWidget>
#include <utility>

namespace qm764::app {

template <class T>
class ScopedWindow {
public:
    ScopedWindow() = default;
    explicit ScopedWindow(T* window) : window_(window) {}
    ~ScopedWindow() { reset(); }

    ScopedWindow(ScopedWindow&& other) noexcept : window_(std::exchange(other.window_, nullptr)) {}
    ScopedWindow& operator=(ScopedWindow&& other) noexcept {
        if (this != &other) {
            reset();
            window_ = std::exchange(other.window_, nullptr);
        }
        return *this;
    }
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;

    // Null once the window is gone, whoever freed it.
    T* get() const { return window_.data(); }
    T* operator->() const { return window_.data(); }
    T& operator*() const { return *window_; }
    explicit operator bool() const { return !window_.isNull(); }
    const QPointer<T>& pointer() const { return window_; }

    // Closes and frees the window now.
    void reset() {
        if (T* window = window_.data()) {
            window_.clear();
            window->hide();
            delete window;
        }
    }

private:
    QPointer<T> window_;
};

}  // namespace qm764::app
