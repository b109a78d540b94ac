// kivo [node]: the engine, run from the BBS's batch file after every caller.
#include <string>
#include <vector>

#include "engine/run_flow.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kivo::KivoMain(args);
}
