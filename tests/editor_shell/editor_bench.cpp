/*
 * Steps the editor's main loop while scripted keys remain, and prepares a temporary directory with
 * a configuration file and its working copy.
 */
#include "tests/editor_shell/editor_bench.h"

#include "tests/editor_shell/editor_files.h"

namespace kivo::test {

bool RunScript(editor::MainLoop& loop, const ScriptedKeyboard& keyboard) {
  while (keyboard.remaining() > 0) {
    if (!loop.Step()) return true;
  }
  return false;
}

EditorDirectory::EditorDirectory(bool areasSet) {
  WriteConfig(dir_.path(), areasSet);
  WriteFileBytes(dir_ / "KIVO.$$$", ConfigImage(areasSet));
}

}  // namespace kivo::test
