// kivo-demo: KIVO's main job on a sample BBS, for a sysop to read.
//
// It builds a small RemoteAccess installation with the project's builders, replays a handful of
// callers through RemoteAccess's log, runs the engine `kivo` after each one as the BBS's batch
// file would, and prints what each run logged and posted, read back from the message bases
// with the message lister `kivomsg` as a sysop would, and what it changed in USERS.BBS. The
// project's readers check at the end that both bases are consistent.
//
//   kivo-demo [--kivo PROGRAM] [--kivomsg PROGRAM] [--templates DIR] [--dir DIR]
//
//   --kivo       the engine (default: kivo beside this program)
//   --kivomsg    the message lister (default: kivomsg beside this program)
//   --templates  the starter templates to install (default: the source tree's templates/)
//   --dir        build the sample BBS in DIR (which must not exist, or be empty) and keep it,
//                and end with the commands that run the engine and the lister on it; without
//                it a temporary directory is used and removed at the end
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
  fs::path kivomsg;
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
  options.kivomsg = OwnDirectory() / "kivomsg";
#ifdef KIVO_DEMO_TEMPLATES
  options.templates = KIVO_DEMO_TEMPLATES;
#endif
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 < argc && arg == "--kivo") {
      options.kivo = argv[++i];
    } else if (i + 1 < argc && arg == "--kivomsg") {
      options.kivomsg = argv[++i];
    } else if (i + 1 < argc && arg == "--templates") {
      options.templates = argv[++i];
    } else if (i + 1 < argc && arg == "--dir") {
      options.dir = argv[++i];
    } else {
      std::cerr << "usage: kivo-demo [--kivo PROGRAM] [--kivomsg PROGRAM] [--templates DIR] "
                   "[--dir DIR]\n";
      return false;
    }
  }
  // The engine runs in the sample BBS's directory, so a relative name would miss it.
  options.kivo = fs::absolute(options.kivo);
  options.kivomsg = fs::absolute(options.kivomsg);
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

// Runs `program` with `args` in `cwd`, with node 1's environment of the sample BBS, standard
// input empty and standard output and error into `output`; answers the exit code (-1 when it
// did not end by itself).
int RunInBbs(const fs::path& program, const std::vector<std::string>& args, const fs::path& root,
             const fs::path& cwd, const fs::path& output) {
  std::vector<std::string> env = kivo::NodeOneEnvironment(root);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execve(argv[0], argv.data(), envp.data());
    const std::string failed = "cannot run " + words[0] + ": " + std::strerror(errno) + "\n";
    (void)!write(out, failed.data(), failed.size());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the engine once in the BBS's engine directory, as the batch file of node 1 would.
int RunKivo(const Options& options, const fs::path& root) {
  return RunInBbs(options.kivo, {}, root, root / "KIVO", root / "kivo-output.txt");
}

// The areas the demo reads back, as a sysop names them to kivomsg through the BBS's drive C:
// the whole Hudson base (every board, in the order of posting) and the JAM area.
struct ReadBackArea {
  const char* name;  // for kivomsg
};
constexpr ReadBackArea kHudsonBase = {"C:\\RA\\MSGBASE"};
constexpr ReadBackArea kWelcomeArea = {"JC:\\RA\\JAM\\WELCOME"};

// Shows with kivomsg the messages from number `first` on; answers false (after printing its
// output) when kivomsg failed.
bool ShowWithKivomsg(const Options& options, const fs::path& root, const ReadBackArea& area,
                     uint32_t first) {
  const std::vector<std::string> args = {area.name, std::to_string(first) + "-"};
  const fs::path output = root / "kivomsg-output.txt";
  const int code = RunInBbs(options.kivomsg, args, root, root, output);
  std::cout << "  $ kivomsg '" << area.name << "' " << args[1] << "\n";
  for (const std::string& line : SplitLines(ReadText(output))) {
    std::cout << (line.empty() ? "" : "    ") << line << "\n";
  }
  std::cout << "\n";
  fs::remove(output);
  return code == 0;
}

// The highest message numbers of the two bases, read with the project's readers, which also
// check each base's consistency into `problems` (the last check of the run counts).
struct Highest {
  uint32_t hudson = 0;
  uint32_t jam = 0;
};
Highest HighestNumbers(const fs::path& root, std::vector<std::string>& problems) {
  problems.clear();
  Highest highest;
  const fs::path hudsonDir = root / "RA" / "MSGBASE";
  const readers::HudsonBase hudson = readers::ReadHudsonBase(hudsonDir);
  if (fs::exists(hudsonDir / "MSGINFO.BBS")) {
    if (!hudson.consistent()) problems.push_back("Hudson base: " + hudson.ProblemsText());
    for (const readers::HudsonMessage& m : hudson.messages) {
      highest.hudson = std::max<uint32_t>(highest.hudson, m.number);
    }
  }
  const readers::JamBase jam = readers::ReadJamBase(root / "RA" / "JAM" / "WELCOME");
  if (!jam.consistent()) problems.push_back("JAM base: " + jam.ProblemsText());
  for (const readers::JamMessage& m : jam.messages) highest.jam = std::max(highest.jam, m.number);
  return highest;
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

  Highest shown;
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

    const Highest now = HighestNumbers(root, problems);
    if (now.hudson == shown.hudson && now.jam == shown.jam) {
      std::cout << "\n  Posted: nothing\n\n";
    } else {
      std::cout << "\n  Posted, as the message lister kivomsg shows it:\n";
      if (now.hudson > shown.hudson &&
          !ShowWithKivomsg(options, root, kHudsonBase, shown.hudson + 1))
        return 1;
      if (now.jam > shown.jam && !ShowWithKivomsg(options, root, kWelcomeArea, shown.jam + 1))
        return 1;
    }
    shown = now;

    const std::vector<UserSummary> after = ReadUserSummaries(root / "RA" / "MSGBASE" / "USERS.BBS");
    for (size_t i = 0; i < after.size() && i < users.size(); ++i) {
      if (after[i].security != users[i].security) {
        std::cout << "  USERS.BBS: " << after[i].name << "'s security level changed from "
                  << users[i].security << " to " << after[i].security << ".\n\n";
      }
    }
    users = after;
  }

  std::cout << "--------------------------------------------------------------------------\n"
            << "The project's readers checked the bases after every run";
  if (problems.empty()) {
    std::cout << ",\nwhich found both bases consistent.\n";
    return 0;
  }
  std::cout << ". They found problems:\n";
  for (const std::string& p : problems) std::cout << "  " << p << "\n";
  return 1;
}

// The text in single quotes for a POSIX shell.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The end of a kept demo: where the BBS is, and the exact commands that run the engine on it
// as node 1's batch file does and list what it posted.
void PrintKeptCommands(const Options& options, const fs::path& root) {
  const std::string drives = ShellQuoted("C=" + root.string());
  std::cout << "\nThe sample BBS is kept in " << root.string() << ".\n"
            << "Run the engine on it as node 1 after a caller (append a session to RA/RA.LOG "
               "first):\n"
            << "  cd " << ShellQuoted((root / "KIVO").string()) << " && KIVO_DRIVES=" << drives
            << " TASK=1 " << ShellQuoted(options.kivo.string()) << "\n"
            << "See what it posted:\n"
            << "  KIVO_DRIVES=" << drives << " " << ShellQuoted(options.kivomsg.string()) << " "
            << ShellQuoted(kHudsonBase.name) << "\n";
}

}  // namespace
}  // namespace kivo::demo

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace kivo::demo;
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  for (const fs::path* program : {&options.kivo, &options.kivomsg}) {
    if (access(program->c_str(), X_OK) != 0) {
      std::cerr << "kivo-demo: " << *program << " is not there; build it first\n";
      return 2;
    }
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
    if (temporary) {
      fs::remove_all(root);
    } else {
      PrintKeptCommands(options, root);
    }
    return code;
  } catch (const std::exception& error) {
    std::cerr << "kivo-demo: " << error.what() << "\n";
    if (temporary && !root.empty()) fs::remove_all(root);
    return 1;
  }
}
