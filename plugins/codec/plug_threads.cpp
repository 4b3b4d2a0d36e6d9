// The plug-in DLLs' own pthread_once, thread keys and guards of local
// statics, linked as objects into
// every DLL the program loads and frees per call (readers, writers, filters,
// the decorated-text renderer, the TWAIN source manager, the tablet driver).
//
// The DLLs carry the C++ runtime statically. Its unwinder calls pthread_once
// when the DLL registers its frame tables on load, and its thread-local
// variables (the exception globals) live under a pthread key, and its
// guards of function-local statics wait on a pthread condition. The threads
// library's versions of these make the calling thread one of the library's
// threads, and for that the library takes a Windows TLS index that it never
// gives back when the DLL is unloaded: one index was lost per load, and
// after about a thousand plug-in calls LoadLibrary failed or the process
// aborted. Defined here, in the DLL's own objects, these functions keep the
// linker from bringing in the library's thread part at all (its thread
// records, its TLS index, its TLS callback); the mutexes the runtime uses
// still come from the library and hold no index.
//
// A key is a TLS index of its own, given back when the DLL is unloaded. The
// destructors of a thread's values run when the thread ends while the DLL
// is loaded, and for the unloading thread when the DLL is freed. A local
// static is made by one thread while the others wait for it, as the C++
// runtime's own guards do.
#if defined(_WIN32)

#include <errno.h>
#include <pthread.h>
#include <windows.h>

// The C++ runtime's release of the memory it keeps for good.
namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {
// The states of a pthread_once_t, which starts as PTHREAD_ONCE_INIT (0).
constexpr LONG kNotRun = PTHREAD_ONCE_INIT;
constexpr LONG kRunning = 1;
constexpr LONG kDone = 2;
static_assert(sizeof(pthread_once_t) == sizeof(LONG), "pthread_once_t is a LONG");

// The guards of local statics: byte 0 is set once the static is made (the
// compiler's code tests it before calling), byte 1 while a thread makes it.
SRWLOCK g_guardLock = SRWLOCK_INIT;
CONDITION_VARIABLE g_guardMade = CONDITION_VARIABLE_INIT;

// The keys: the runtime makes one or two, once per load.
constexpr LONG kMaxKeys = 64;
constexpr int kDestructorRounds = 4;
struct Key {
  volatile LONG indexPlusOne;  // 0 while not made or deleted
  void (*destructor)(void*);
};
Key g_keys[kMaxKeys];
volatile LONG g_keyCount = 0;

// TLS_OUT_OF_INDEXES + 1 is 0: a failed TlsAlloc leaves the key unmade.
DWORD IndexOf(const Key& key) { return static_cast<DWORD>(key.indexPlusOne) - 1; }
DWORD TakeIndex(Key& key) { return static_cast<DWORD>(InterlockedExchange(&key.indexPlusOne, 0)) - 1; }

DWORD KeyIndex(pthread_key_t key) {
  if (key >= static_cast<pthread_key_t>(kMaxKeys) || static_cast<LONG>(key) >= g_keyCount) return TLS_OUT_OF_INDEXES;
  return IndexOf(g_keys[key]);
}

// Runs the destructors of the calling thread's values, as a thread's end
// does; a destructor that sets a value again gets further rounds.
void RunDestructors() {
  const LONG count = g_keyCount < kMaxKeys ? g_keyCount : kMaxKeys;
  for (int round = 0; round < kDestructorRounds; ++round) {
    bool ran = false;
    for (LONG k = 0; k < count; ++k) {
      const DWORD index = IndexOf(g_keys[k]);
      if (index == TLS_OUT_OF_INDEXES || !g_keys[k].destructor) continue;
      void* value = TlsGetValue(index);
      if (!value) continue;
      TlsSetValue(index, nullptr);
      g_keys[k].destructor(value);
      ran = true;
    }
    if (!ran) return;
  }
}

void NTAPI ThreadsCallback(PVOID, DWORD reason, PVOID reserved) {
  if (reason == DLL_THREAD_DETACH) {
    RunDestructors();
  } else if (reason == DLL_PROCESS_DETACH) {
    // Freed by FreeLibrary (not the process's end): the unloading thread's
    // values go now, the other threads' with the process, and so does the
    // runtime's reserve for throwing when memory is short, which it takes
    // from the heap on load and never gives back by itself (18 KB a load).
    if (!reserved) {
      RunDestructors();
      __gnu_cxx::__freeres();
    }
    const LONG count = g_keyCount < kMaxKeys ? g_keyCount : kMaxKeys;
    for (LONG k = 0; k < count; ++k) {
      const DWORD index = TakeIndex(g_keys[k]);
      if (index != TLS_OUT_OF_INDEXES) TlsFree(index);
    }
  }
}
}  // namespace

// The loader calls the callbacks in the .CRT$XL* sections on every thread's
// start and end and on the DLL's load and unload.
extern "C" const PIMAGE_TLS_CALLBACK lumivo_plug_threads_callback;
extern "C" const PIMAGE_TLS_CALLBACK lumivo_plug_threads_callback __attribute__((section(".CRT$XLP"), used)) =
    ThreadsCallback;

extern "C" int __cxa_guard_acquire(long long* guard) {
  volatile char* bytes = reinterpret_cast<volatile char*>(guard);
  if (__atomic_load_n(&bytes[0], __ATOMIC_ACQUIRE)) return 0;
  AcquireSRWLockExclusive(&g_guardLock);
  for (;;) {
    if (bytes[0]) {
      ReleaseSRWLockExclusive(&g_guardLock);
      return 0;
    }
    if (!bytes[1]) break;
    SleepConditionVariableSRW(&g_guardMade, &g_guardLock, INFINITE, 0);
  }
  bytes[1] = 1;
  ReleaseSRWLockExclusive(&g_guardLock);
  return 1;  // the caller makes the static
}

extern "C" void __cxa_guard_release(long long* guard) {
  volatile char* bytes = reinterpret_cast<volatile char*>(guard);
  AcquireSRWLockExclusive(&g_guardLock);
  bytes[1] = 0;
  __atomic_store_n(&bytes[0], 1, __ATOMIC_RELEASE);
  ReleaseSRWLockExclusive(&g_guardLock);
  WakeAllConditionVariable(&g_guardMade);
}

// The static's constructor threw: the next thread tries again.
extern "C" void __cxa_guard_abort(long long* guard) {
  volatile char* bytes = reinterpret_cast<volatile char*>(guard);
  AcquireSRWLockExclusive(&g_guardLock);
  bytes[1] = 0;
  ReleaseSRWLockExclusive(&g_guardLock);
  WakeAllConditionVariable(&g_guardMade);
}

extern "C" int pthread_once(pthread_once_t* once, void (*func)(void)) {
  if (!once || !func) return EINVAL;
  volatile LONG* state = reinterpret_cast<volatile LONG*>(once);
  for (int waits = 0;; ++waits) {
    // A full barrier either way: what func wrote is seen once kDone is.
    const LONG seen = InterlockedCompareExchange(state, kRunning, kNotRun);
    if (seen == kDone) return 0;
    if (seen == kNotRun) {
      try {
        func();
      } catch (...) {
        // A function that throws has not run: the next caller runs it.
        InterlockedExchange(state, kNotRun);
        throw;
      }
      InterlockedExchange(state, kDone);
      return 0;
    }
    // Another thread is running func: give it the processor.
    if (waits < 64)
      SwitchToThread();
    else
      Sleep(1);
  }
}

extern "C" int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
  if (!key) return EINVAL;
  const LONG slot = InterlockedIncrement(&g_keyCount) - 1;
  if (slot >= kMaxKeys) {
    InterlockedDecrement(&g_keyCount);
    return EAGAIN;
  }
  g_keys[slot].destructor = destructor;
  const DWORD index = TlsAlloc();
  InterlockedExchange(&g_keys[slot].indexPlusOne, static_cast<LONG>(index + 1));
  if (index == TLS_OUT_OF_INDEXES) return EAGAIN;
  *key = static_cast<pthread_key_t>(slot);
  return 0;
}

extern "C" int pthread_key_delete(pthread_key_t key) {
  if (key >= static_cast<pthread_key_t>(kMaxKeys) || static_cast<LONG>(key) >= g_keyCount) return EINVAL;
  const DWORD index = TakeIndex(g_keys[key]);
  if (index == TLS_OUT_OF_INDEXES) return EINVAL;
  TlsFree(index);
  return 0;
}

extern "C" void* pthread_getspecific(pthread_key_t key) {
  const DWORD index = KeyIndex(key);
  if (index == TLS_OUT_OF_INDEXES) return nullptr;
  // TlsGetValue clears the last error; the caller's stays as it was.
  const DWORD error = GetLastError();
  void* value = TlsGetValue(index);
  SetLastError(error);
  return value;
}

extern "C" int pthread_setspecific(pthread_key_t key, const void* value) {
  const DWORD index = KeyIndex(key);
  if (index == TLS_OUT_OF_INDEXES) return EINVAL;
  return TlsSetValue(index, const_cast<void*>(value)) ? 0 : ENOMEM;
}

#endif
