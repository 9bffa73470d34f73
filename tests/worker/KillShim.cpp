// Loaded into the built program (LD_PRELOAD) by the tests of a kill at each step of its
// writing: with NR4_KILL_AT=N the process is killed at its Nth call of fdatasync, fsync or
// unlink, before the call is made, as a kill or a power cut there would leave the files.
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

namespace {
std::atomic<long> calls{0};

void killPoint() {
  static const long at = [] {
    const char* v = std::getenv("NR4_KILL_AT");
    return v ? std::atol(v) : 0L;
  }();
  if (at > 0 && ++calls == at) kill(getpid(), SIGKILL);
}

template <class F> F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int fdatasync(int fd) {
  static const auto call = real<int (*)(int)>("fdatasync");
  killPoint();
  return call(fd);
}

extern "C" int fsync(int fd) {
  static const auto call = real<int (*)(int)>("fsync");
  killPoint();
  return call(fd);
}

extern "C" int unlink(const char* path) noexcept {
  static const auto call = real<int (*)(const char*)>("unlink");
  killPoint();
  return call(path);
}
