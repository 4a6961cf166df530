#include "platform/thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>
#include <vector>

#include "platform/fiber_wait.h"
#include "platform/unhandled.h"

#if defined(BOOST_USE_UCONTEXT)
// Debian ships libboost_context built for fcontext, so the ucontext variant
// (needed for ASan to follow stack switches) finds this member undefined.
namespace boost::context::detail {
fiber_activation_record*& fiber_activation_record::current() noexcept {
  thread_local static fiber_activation_record mainRecord;
  thread_local static fiber_activation_record* current = &mainRecord;
  return current;
}
}  // namespace boost::context::detail
#endif

namespace platform {

namespace ctx = boost::context;

// Bodies call into Qt, dialogs and nested handlers: give them room. The
// pages are only touched when used.
constexpr std::size_t kFiberStackBytes = 1024 * 1024;

namespace detail {
struct FiberState {
  Thread* owner = nullptr;
  ctx::fiber body;  // the suspended body; empty while it runs or after it ended
  ctx::fiber caller;  // whoever resumed the body, while it runs
  std::shared_ptr<Thread> self;  // keeps the thread alive from Run() to the body's end
  QTimer wake;  // start of the body, or the deadline of its current wait
  const std::function<bool()>* until = nullptr;  // condition of the current wait
  bool running = false;
  bool waiting = false;
};
}  // namespace detail

using detail::FiberState;

namespace {

FiberState* g_running = nullptr;  // innermost running fiber
std::vector<FiberState*> g_conditionWaiters;  // suspended in a WaitUntil
QAbstractEventDispatcher* g_hookedDispatcher = nullptr;

void Forget(FiberState* f) {
  g_conditionWaiters.erase(std::remove(g_conditionWaiters.begin(), g_conditionWaiters.end(), f),
                           g_conditionWaiters.end());
}

// Conditions can only change while the loop handles events, so looking at
// them each time it has run dry and is about to block misses nothing.
void HookIdle() {
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  if (!d || d == g_hookedDispatcher) return;
  g_hookedDispatcher = d;
  QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] { detail::ResumeReadyWaiters(); });
  QObject::connect(d, &QObject::destroyed, [d] {
    if (g_hookedDispatcher == d) g_hookedDispatcher = nullptr;
  });
}

}  // namespace

// Friend of Thread: starts and switches fibers.
struct detail::FiberSwitch {
  static void Resume(FiberState* f) {
    if (f->running) return;  // never resume a running fiber
    f->running = true;
    f->waiting = false;
    f->until = nullptr;
    f->wake.stop();
    Forget(f);
    if (!f->body) f->body = Start(f);
    FiberState* outer = g_running;
    g_running = f;
    f->body = std::move(f->body).resume();
    g_running = outer;
    f->running = false;
    if (!f->body) {
      // The body ended: let go of the thread last, it owns f.
      std::shared_ptr<Thread> keep = std::move(f->self);
    }
  }

  static ctx::fiber Start(FiberState* f) {
    return ctx::fiber(std::allocator_arg, ctx::protected_fixedsize_stack(kFiberStackBytes), [f](ctx::fiber&& caller) {
      f->caller = std::move(caller);
      try {
        f->owner->Event_Run();
      } catch (const ctx::detail::forced_unwind&) {
        throw;  // Boost unwinds a destroyed fiber with this; it must pass
      } catch (...) {
        ReportUnhandled(std::current_exception());
      }
      return std::move(f->caller);
    });
  }

  static void Suspend(FiberState* f) { f->caller = std::move(f->caller).resume(); }
};

Thread::Thread() : fiber_(std::make_unique<FiberState>()) {
  fiber_->owner = this;
  fiber_->wake.setSingleShot(true);
  fiber_->wake.setTimerType(Qt::PreciseTimer);
  FiberState* f = fiber_.get();
  QObject::connect(&fiber_->wake, &QTimer::timeout, [f] { detail::FiberSwitch::Resume(f); });
}

Thread::~Thread() { Forget(fiber_.get()); }

void Thread::Run() {
  if (IsRunning()) return;
  fiber_->self = shared_from_this();
  fiber_->wake.start(0);
}

bool Thread::IsRunning() const { return fiber_->self != nullptr; }

namespace detail {

bool InFiber() { return g_running != nullptr; }

bool FiberWait(const std::function<bool()>* done, int timeoutMs) {
  FiberState* f = g_running;
  if (done && (*done)()) return true;
  f->waiting = true;
  f->until = done;
  if (timeoutMs >= 0) f->wake.start(timeoutMs);
  if (done) {
    g_conditionWaiters.push_back(f);
    HookIdle();
  }
  detail::FiberSwitch::Suspend(f);
  return done ? (*done)() : true;
}

void ResumeReadyWaiters() {
  bool resumed = false;
  const std::vector<FiberState*> waiters = g_conditionWaiters;
  for (FiberState* f : waiters) {
    bool stillWaiting = std::find(g_conditionWaiters.begin(), g_conditionWaiters.end(), f) != g_conditionWaiters.end();
    if (stillWaiting && !f->running && f->until && (*f->until)()) {
      detail::FiberSwitch::Resume(f);
      resumed = true;
    }
  }
  // A resumed fiber may have set what an outer pumping wait looks for:
  // do not let the loop go to sleep before that wait looks again.
  if (resumed) {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
  }
}

}  // namespace detail

}  // namespace platform
