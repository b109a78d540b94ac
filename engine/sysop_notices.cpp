/*
 * Prints a sysop line at once when nobody watches the screen, and otherwise queues it in the run
 * context for WriteDeferredNotices.
 */
#include "engine/sysop_notices.h"

#include <errno.h>

#include <cstdio>
#include <string>

#include "engine/status_box.h"

namespace kivo {

namespace {

void Write(std::string_view text) {
  // The precision is needed because a string_view need not end in a null.
  std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, static_cast<int>(text.size()),
               text.data());
  std::fflush(stderr);
}

}  // namespace

void Notify(RunContext& ctx, std::string_view text) {
  if (ctx.screen.watched()) {
    ctx.deferredNotices.emplace_back(text);
  } else {
    Write(text);
  }
}

void WriteDeferredNotices(RunContext& ctx) {
  for (const std::string& text : ctx.deferredNotices) Write(text);
  ctx.deferredNotices.clear();
}

}  // namespace kivo
