/*
 * Drives one run of the program from its arguments to its exit code. RunLister parses the options
 * and answers --help and --version itself; otherwise Run locates the area, opens its source and
 * reads the headers once, then either lists them or has ShowChosen fetch and print the selected
 * texts. Failures that end the run arrive as exceptions, which RunLister turns into a message and
 * an exit code.
 */
#include "lister/lister.h"

#include <memory>
#include <vector>

#include "lister/area_location.h"
#include "lister/lister_error.h"
#include "lister/lister_options.h"
#include "lister/lister_output.h"
#include "lister/message_source.h"

namespace kivo::lister {

namespace {

bool Chosen(const ListerOptions& options, uint32_t number) {
  if (options.all) return true;
  for (const NumberRange& range : options.numbers) {
    if (range.Contains(number)) return true;
  }
  return false;
}

// Shows the chosen messages; answers false when a single NUMBER (not a range) matched none.
bool ShowChosen(const ListerOptions& options, MessageSource& source,
                const std::vector<ListedMessage>& messages, std::ostream& out, std::ostream& err) {
  const OutputStyle style{options.raw, options.kludges};
  bool first = true;
  for (const ListedMessage& m : messages) {
    if (!Chosen(options, m.number) || (m.deleted && !options.deleted)) continue;
    if (!first) out << "\n";
    first = false;
    WriteMessage(out, m, source.ReadText(m), source.spansBoards(), style);
  }
  bool allFound = true;
  // Only a lone number has to match; a range may come up empty. 7-7 counts as a lone number. Where
  // several boards are read together, messages may share a number, and one that may be shown is
  // enough.
  for (const NumberRange& range : options.numbers) {
    if (range.first != range.last) continue;
    bool found = false;
    bool deleted = false;
    for (const ListedMessage& m : messages) {
      if (m.number != range.first) continue;
      if (m.deleted && !options.deleted) {
        deleted = true;
      } else {
        found = true;
      }
    }
    if (found) continue;
    allFound = false;
    err << "kivomsg: no message " << range.first << " in " << source.description()
        << (deleted ? " (it is deleted; --deleted shows it)" : "") << "\n";
  }
  return allFound;
}

int Run(const ListerOptions& options, std::ostream& out, std::ostream& err) {
  const AreaLocation location = LocateArea(options.area, options.hudsonDirectory);
  std::unique_ptr<MessageSource> source = OpenSource(location);
  std::vector<ListedMessage> messages = source->ReadHeaders();
  bool ok = true;
  if (options.showsMessages()) {
    ok = ShowChosen(options, *source, messages, out, err);
  } else {
    // Dropped only for the list, since ShowChosen needs the deleted messages to tell a deleted
    // number from an unknown one.
    if (!options.deleted) std::erase_if(messages, [](const ListedMessage& m) { return m.deleted; });
    WriteList(out, source->description(), messages, source->spansBoards(),
              {options.raw, options.kludges});
  }
  // Has to follow the output, because ReadText can add warnings while messages are being shown. A
  // single warning makes the exit code 1.
  for (const std::string& warning : source->warnings()) err << "kivomsg: " << warning << "\n";
  return ok && source->warnings().empty() ? kExitOk : kExitFailure;
}

}  // namespace

int RunLister(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  ListerOptions options;
  try {
    options = ParseListerOptions(args);
  } catch (const UsageError& error) {
    err << "kivomsg: " << error.what() << "\nTry 'kivomsg --help' for more information.\n";
    return kExitUsage;
  }
  if (options.help) {
    out << ListerUsage();
    return kExitOk;
  }
  if (options.version) {
    out << kListerVersion << "\n";
    return kExitOk;
  }
  try {
    return Run(options, out, err);
  } catch (const UsageError& error) {
    // UsageError derives from ListerError, so its handler must stand first, or bad usage would
    // exit with 1.
    err << "kivomsg: " << error.what() << "\nTry 'kivomsg --help' for more information.\n";
    return kExitUsage;
  } catch (const ListerError& error) {
    // Pushes out what was written so far, so that it appears ahead of the error.
    out.flush();
    err << "kivomsg: " << error.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace kivo::lister
