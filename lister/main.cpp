// kivomsg: lists the messages of a Hudson board or a JAM area, or shows messages in full, so
// a sysop can see what KIVO (or anyone else) posted. Reads only. See lister/lister_options.h
// for the command line and lister/lister.h for the exit codes.
#include <iostream>
#include <string>
#include <vector>

#include "lister/lister.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int code = kivo::lister::RunLister(args, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
