#pragma once
// A benchmarked process as a user runs it: its wall time, and its peak memory as the system
// measured it for that process alone. A process that fails ends the benchmark: a benchmark
// never times a failure.
//
// The process is started through time(1), and its peak is the one time(1) reads: a process
// started straight from the benchmark shares the benchmark's memory until it starts its
// program, and the system counts the benchmark's peak (its generated files, its data sets) as
// the process's own.
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <vector>

extern char** environ;

namespace nr4bench {

struct Measured {
  double seconds = 0;
  double peakMegabytes = 0;
};

// Runs `args` (the program first) with its standard output in `output` and its errors
// dropped.
inline Measured runProcess(const std::vector<std::string>& args, const QString& output) {
  const std::string peakFile = (output + QStringLiteral(".peak")).toStdString();
  std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", peakFile};
  timed.insert(timed.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (const std::string& a : timed)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const QByteArray out = output.toLocal8Bit();
  posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  timespec from{}, to{};
  clock_gettime(CLOCK_MONOTONIC, &from);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", args[0].c_str());
    std::abort();
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) {
    std::fprintf(stderr, "waitpid failed\n");
    std::abort();
  }
  clock_gettime(CLOCK_MONOTONIC, &to);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s %s failed with status %d\n", args[0].c_str(),
                 args.size() > 1 ? args[1].c_str() : "", status);
    std::abort();
  }
  QFile peak(QString::fromStdString(peakFile));
  bool read = peak.open(QIODevice::ReadOnly);
  const double kilobytes = read ? peak.readAll().trimmed().toDouble(&read) : 0;
  if (!read) {
    std::fprintf(stderr, "time(1) did not tell the peak memory of %s\n", args[0].c_str());
    std::abort();
  }
  return {static_cast<double>(to.tv_sec - from.tv_sec) +
              static_cast<double>(to.tv_nsec - from.tv_nsec) / 1e9,
          kilobytes / 1024.0};
}

} // namespace nr4bench
