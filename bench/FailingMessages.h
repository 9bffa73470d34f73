#pragma once
// The message service of the benchmarks: a message box means the measured run went wrong, so
// the benchmark says which and stops rather than time a failure.
#include "core/base/MessageService.h"

#include <cstdio>
#include <cstdlib>

namespace nr4bench {

class FailingMessages final : public nr4::MessageService {
public:
  explicit FailingMessages(const char* bench) : bench_(bench) { nr4::setMessageService(this); }
  ~FailingMessages() override { nr4::setMessageService(nullptr); }
  FailingMessages(const FailingMessages&) = delete;
  FailingMessages& operator=(const FailingMessages&) = delete;

  nr4::MessageButton show(const nr4::MessageRequest& r) override {
    std::fprintf(stderr, "%s: message shown: %s: %s\n", bench_, qUtf8Printable(r.caption),
                 qUtf8Printable(r.text));
    std::abort();
  }
  void endProgram(int) override { std::abort(); }

private:
  const char* bench_;
};

} // namespace nr4bench
