#pragma once
// Timed routines: C++20 coroutines started on a component and resumed by the world's scheduler.

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

class LoadOperation;

// What a suspended routine waits for; the scheduler turns durations into deadlines when it suspends.
struct WaitSpec {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Load };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    std::shared_ptr<LoadOperation> load;
};

class Routine {
public:
    struct promise_type {
        WaitSpec wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The scheduler runs the first step itself, inside the call that starts the routine.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool finished() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    // Destroys the frame without resuming it: locals are destroyed, nothing after the wait runs.
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

// The awaitable that every wait is: it records what it waits for and suspends.
struct Wait {
    WaitSpec spec;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(spec); }
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
inline Wait nextFrame() { return Wait{WaitSpec{WaitSpec::Kind::NextFrame, 0.0, nullptr}}; }
// Resumes once `seconds` of scaled time have passed (never while the time scale is 0; 0 s: next frame).
inline Wait waitSeconds(double seconds) {
    return Wait{WaitSpec{WaitSpec::Kind::ScaledSeconds, seconds, nullptr}};
}
// Resumes once `seconds` of unscaled time have passed, whatever the time scale.
inline Wait waitRealSeconds(double seconds) {
    return Wait{WaitSpec{WaitSpec::Kind::RealSeconds, seconds, nullptr}};
}
// Resumes in the frame after the background load is done.
inline Wait waitLoad(std::shared_ptr<LoadOperation> load) {
    return Wait{WaitSpec{WaitSpec::Kind::Load, 0.0, std::move(load)}};
}

}  // namespace engine
