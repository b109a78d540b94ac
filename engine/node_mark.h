// Each node's memory of the last session it handled.
//
// KIVO.DAT keeps one session mark for the whole installation, so on several nodes it holds the
// mark of whichever node ran last, and a node whose caller is still the last one in its own
// log would take that caller for new each time another node had run in between. So every node
// also keeps its own mark in a small file of ours in the current directory, KIVONODE.nnn
// (nnn the node number, 001 to 255), and a run compares its session with that. KIVO.DAT's mark
// is still written as before, for whoever reads it.
//
// The file holds the 29 characters of the mark and nothing else; it is replaced in one step, so
// a run killed while writing it leaves the old mark or the new one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kivo {

// "KIVONODE.003" for node 3.
std::string NodeMarkFileName(int nodeNumber);

// The mark the node last wrote, or nullopt when it has never written one (the node then goes
// by KIVO.DAT's mark, as a single node always has). Throws RuntimeError when the file exists
// but cannot be read.
std::optional<std::string> ReadNodeMark(int nodeNumber);

// Replaces the node's mark. Throws RuntimeError when it cannot be written.
void WriteNodeMark(int nodeNumber, const std::string& mark);

}  // namespace kivo
