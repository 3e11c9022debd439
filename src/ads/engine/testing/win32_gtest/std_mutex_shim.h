// src/ads/engine/testing/win32_gtest/std_mutex_shim.h
// Force-included into GoogleTest in the Windows build. mingw-w64's win32 thread model (GCC 12)
// has no std::mutex or std::condition_variable, yet GoogleTest's Notification uses both on
// Windows. These stand-ins over SRW locks give it what it uses. They go away once the build
// uses the posix thread model compiler.
#ifndef ADS_ENGINE_TESTING_WIN32_GTEST_STD_MUTEX_SHIM_H
#define ADS_ENGINE_TESTING_WIN32_GTEST_STD_MUTEX_SHIM_H

#ifdef __cplusplus
#include <mutex>
#include <condition_variable>

#if defined(__MINGW32__) && !defined(_GLIBCXX_HAS_GTHREADS)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace std {

class mutex {
 public:
  mutex() noexcept { InitializeSRWLock(&lock_); }
  mutex(const mutex&) = delete;
  mutex& operator=(const mutex&) = delete;
  void lock() { AcquireSRWLockExclusive(&lock_); }
  bool try_lock() { return TryAcquireSRWLockExclusive(&lock_) != 0; }
  void unlock() { ReleaseSRWLockExclusive(&lock_); }
  SRWLOCK* native_handle() { return &lock_; }

 private:
  SRWLOCK lock_;
};

class condition_variable {
 public:
  condition_variable() noexcept { InitializeConditionVariable(&cv_); }
  condition_variable(const condition_variable&) = delete;
  condition_variable& operator=(const condition_variable&) = delete;
  void notify_one() noexcept { WakeConditionVariable(&cv_); }
  void notify_all() noexcept { WakeAllConditionVariable(&cv_); }
  void wait(unique_lock<mutex>& lock) { SleepConditionVariableSRW(&cv_, lock.mutex()->native_handle(), INFINITE, 0); }
  template <typename Predicate>
  void wait(unique_lock<mutex>& lock, Predicate done) {
    while (!done()) wait(lock);
  }

 private:
  CONDITION_VARIABLE cv_;
};

}  // namespace std
#endif
#endif  // __cplusplus

#endif  // ADS_ENGINE_TESTING_WIN32_GTEST_STD_MUTEX_SHIM_H
