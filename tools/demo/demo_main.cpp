// kivo-demo: KIVO's main job on a sample BBS, for a sysop to read.
//
// It builds a small RemoteAccess installation with the project's builders, replays a handful of
// callers through RemoteAccess's log, runs the engine `kivo` after each one as the BBS's batch
// file would, and prints what each run logged and posted, read back from the message bases
// with the project's readers, and what it changed in USERS.BBS.
//
//   kivo-demo [--kivo PROGRAM] [--templates DIR] [--dir DIR]
//
//   --kivo       the engine (default: kivo beside this program)
//   --templates  the starter templates to install (default: the source tree's templates/)
//   --dir        build the sample BBS in DIR (which must not exist, or be empty) and keep it;
//                without it a temporary directory is used and removed at the end
//
// Nothing outside the sample BBS's directory is written, and no process outlives the demo.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tools/demo/demo_bbs.h"
#include "tools/engine_environment.h"
#include "tools/hudson_reader.h"
#include "tools/jam_reader.h"

namespace kivo::demo {
namespace {

namespace fs = std::filesystem;

struct Options {
  fs::path kivo;
  fs::path templates;
  fs::path dir;  // empty: a temporary directory
};

fs::path OwnDirectory() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : self.parent_path();
}

bool ParseOptions(int argc, char** argv, Options& options) {
  options.kivo = OwnDirectory() / "kivo";
#ifdef KIVO_DEMO_TEMPLATES
  options.templates = KIVO_DEMO_TEMPLATES;
#endif
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 < argc && arg == "--kivo") {
      options.kivo = argv[++i];
    } else if (i + 1 < argc && arg == "--templates") {
      options.templates = argv[++i];
    } else if (i + 1 < argc && arg == "--dir") {
      options.dir = argv[++i];
    } else {
      std::cerr << "usage: kivo-demo [--kivo PROGRAM] [--templates DIR] [--dir DIR]\n";
      return false;
    }
  }
  // The engine runs in the sample BBS's directory, so a relative name would miss it.
  options.kivo = fs::absolute(options.kivo);
  return true;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a text, split at CR LF, CR or LF.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A message text for the terminal: control lines (led by byte 1) shown as "^A...", the line
// end the base format adds at the end dropped.
std::vector<std::string> DisplayLines(const std::string& text) {
  std::vector<std::string> lines = SplitLines(text);
  for (std::string& line : lines) {
    if (!line.empty() && line[0] == '\x01') line = "^A" + line.substr(1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Runs the engine once in the BBS's engine directory, as the batch file of node 1 would.
int RunKivo(const Options& options, const fs::path& root) {
  std::vector<std::string> env = kivo::NodeOneEnvironment(root);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = options.kivo.string();
  char* argv[] = {program.data(), nullptr};
  const fs::path output = root / "kivo-output.txt";

  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || chdir((root / "KIVO").c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execve(argv[0], argv, envp.data());
    const std::string failed = "cannot run " + program + ": " + std::strerror(errno) + "\n";
    (void)!write(out, failed.data(), failed.size());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A message read back from a base, with the area it was found in.
struct Message {
  std::string area;
  uint32_t number;
  std::string from, to, subject, date, time, text;
};

std::string AreaLabel(const std::string& areaString) {
  for (const DemoArea& area : DemoAreas()) {
    if (area.areaString == areaString) return area.label;
  }
  return areaString;
}

// Every message of the sample BBS's bases: the Hudson base in the order of its message
// numbers (the order of posting), then the JAM area; `problems` collects what the readers'
// consistency checks found.
std::vector<Message> ReadAllMessages(const fs::path& root, std::vector<std::string>& problems) {
  std::vector<Message> messages;
  const readers::HudsonBase hudson = readers::ReadHudsonBase(root / "RA" / "MSGBASE");
  if (fs::exists(root / "RA" / "MSGBASE" / "MSGINFO.BBS") && !hudson.consistent()) {
    problems.push_back("Hudson base: " + hudson.ProblemsText());
  }
  std::vector<readers::HudsonMessage> hudsonMessages = hudson.messages;
  std::stable_sort(hudsonMessages.begin(), hudsonMessages.end(),
                   [](const auto& a, const auto& b) { return a.number < b.number; });
  for (const readers::HudsonMessage& m : hudsonMessages) {
    if (m.deleted()) continue;
    char area[8];
    std::snprintf(area, sizeof area, "H%03u", static_cast<unsigned>(m.board));
    messages.push_back({area, m.number, m.from, m.to, m.subject, m.date, m.time, m.text});
  }
  const readers::JamBase jam = readers::ReadJamBase(root / "RA" / "JAM" / "WELCOME");
  if (!jam.consistent()) problems.push_back("JAM base: " + jam.ProblemsText());
  for (const readers::JamMessage& m : jam.messages) {
    if (m.deleted()) continue;
    messages.push_back(
        {"JC:\\RA\\JAM\\WELCOME", m.number, m.from(), m.to(), m.subject(), "", "", m.text});
  }
  return messages;
}

std::string Key(const Message& m) { return m.area + "#" + std::to_string(m.number); }

void PrintMessage(const Message& m) {
  std::cout << "    " << AreaLabel(m.area) << ", message #" << m.number << "\n"
            << "      From:    " << m.from << "\n"
            << "      To:      " << m.to << "\n"
            << "      Subject: " << m.subject << "\n";
  for (const std::string& line : DisplayLines(m.text)) std::cout << "      | " << line << "\n";
  std::cout << "\n";
}

void PrintIntroduction(const fs::path& root) {
  std::cout << "KIVO demo: the automatic message poster on a sample RemoteAccess BBS\n"
            << "=====================================================================\n\n"
            << "The sample BBS \"" << kBbsName << "\" (sysop " << kSysop << ", co-sysop "
            << kCoSysop << ") lies in\n  " << root.string() << "\n"
            << "mapped to drive C: for KIVO (KIVO_DRIVES), so its files carry DOS paths:\n\n"
            << "  C:\\RA\\CONFIG.RA          RemoteAccess's configuration; its log is "
               "C:\\RA\\RA.LOG\n"
            << "  C:\\RA\\MSGBASE\\USERS.BBS  RemoteAccess's users: Mike Harbour, Jane Doe, "
               "Bob Miller,\n"
            << "                           Carol White, Dave Black\n"
            << "  C:\\RA\\MSGBASE\\          the Hudson message base\n"
            << "  C:\\RA\\JAM\\WELCOME       a JAM message area\n"
            << "  C:\\KIVO\\KIVO.CFG        KIVO's configuration, with these messages:\n";
  for (const std::string& line : ConfiguredMessages()) std::cout << "      " << line << "\n";
  std::cout << "  C:\\KIVO\\TPL\\            the message templates (from templates/)\n\n"
            << "After every caller the BBS's batch file runs `kivo`. It reads RemoteAccess's "
               "log\nfrom its end, finds what the last caller did, and posts the configured "
               "messages.\n\n";
}

int RunDemo(const Options& options, const fs::path& root) {
  WriteSampleBbs(root, options.templates);
  PrintIntroduction(root);

  std::map<std::string, bool> seen;
  size_t logLinesShown = 0;
  std::vector<UserSummary> users = ReadUserSummaries(root / "RA" / "MSGBASE" / "USERS.BBS");
  std::vector<std::string> problems;
  int number = 0;
  for (const DemoCaller& caller : DemoCallers()) {
    ++number;
    std::cout << "--------------------------------------------------------------------------\n";
    if (caller.name.empty()) {
      std::cout << "Run " << number << ": " << caller.story << "\n\n";
    } else {
      std::cout << "Caller " << number << ": " << caller.name << ", " << caller.story << "\n\n"
                << "  RemoteAccess logs the session:\n";
      for (const std::string& line : caller.session.lines()) {
        if (!line.empty()) std::cout << "    " << line << "\n";
      }
      caller.session.AppendTo(root / "RA" / "RA.LOG");
      std::cout << "\n";
    }

    const int exitCode = RunKivo(options, root);
    std::cout << "  kivo ran, exit code " << exitCode << ".";
    if (exitCode != 0) {
      std::cout << " Its output:\n";
      for (const std::string& line : SplitLines(ReadText(root / "kivo-output.txt"))) {
        std::cout << "    " << line << "\n";
      }
      return 1;
    }
    const std::vector<std::string> log = SplitLines(ReadText(root / "KIVO" / "KIVO.LOG"));
    std::cout << " It wrote to KIVO.LOG:\n";
    bool wrote = false;
    for (size_t i = logLinesShown; i < log.size(); ++i) {
      if (log[i].empty()) continue;
      std::cout << "    " << log[i] << "\n";
      wrote = true;
    }
    if (!wrote) std::cout << "    (nothing: the last session in the log was handled already)\n";
    logLinesShown = log.size();

    std::cout << "\n  Posted, as read back from the Hudson base, then the JAM area:\n";
    bool posted = false;
    for (const Message& m : ReadAllMessages(root, problems)) {
      if (seen[Key(m)]) continue;
      seen[Key(m)] = true;
      PrintMessage(m);
      posted = true;
    }
    if (!posted) std::cout << "    nothing\n\n";

    const std::vector<UserSummary> now = ReadUserSummaries(root / "RA" / "MSGBASE" / "USERS.BBS");
    for (size_t i = 0; i < now.size() && i < users.size(); ++i) {
      if (now[i].security != users[i].security) {
        std::cout << "  USERS.BBS: " << now[i].name << "'s security level changed from "
                  << users[i].security << " to " << now[i].security << ".\n\n";
      }
    }
    users = now;
  }

  std::cout << "--------------------------------------------------------------------------\n"
            << "Every message above was read back from the bases with the project's readers";
  if (problems.empty()) {
    std::cout << ",\nwhich found both bases consistent.\n";
    return 0;
  }
  std::cout << ". They found problems:\n";
  for (const std::string& p : problems) std::cout << "  " << p << "\n";
  return 1;
}

}  // namespace
}  // namespace kivo::demo

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace kivo::demo;
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  if (access(options.kivo.c_str(), X_OK) != 0) {
    std::cerr << "kivo-demo: the engine " << options.kivo << " is not there; build it first\n";
    return 2;
  }
  if (options.templates.empty() || !fs::is_directory(options.templates)) {
    std::cerr << "kivo-demo: no template directory (give --templates DIR)\n";
    return 2;
  }

  fs::path root;
  const bool temporary = options.dir.empty();
  try {
    if (temporary) {
      const char* tmp = std::getenv("TMPDIR");
      std::string pattern =
          (fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / "kivo-demo-XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "kivo-demo: cannot create a temporary directory: " << std::strerror(errno)
                  << "\n";
        return 1;
      }
      root = pattern;
    } else {
      if (fs::exists(options.dir) && !fs::is_empty(options.dir)) {
        std::cerr << "kivo-demo: " << options.dir << " is not empty\n";
        return 2;
      }
      fs::create_directories(options.dir);
      root = fs::absolute(options.dir);
    }
    const int code = RunDemo(options, root);
    std::cout.flush();
    if (temporary)
      fs::remove_all(root);
    else
      std::cout << "\nThe sample BBS is kept in " << root.string() << "\n";
    return code;
  } catch (const std::exception& error) {
    std::cerr << "kivo-demo: " << error.what() << "\n";
    if (temporary && !root.empty()) fs::remove_all(root);
    return 1;
  }
}
