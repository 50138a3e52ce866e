/*
 * Runs a child process with its output going to temporary files, then reads them back once it has
 * exited. Files, unlike pipes, cannot fill up and block the child while the parent sits in
 * waitpid.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace {

std::string TakeFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ::unlink(path);
  return text.str();
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::string& workingFolder, bool errorsApart) {
  ProgramResult result;
  char outputPath[] = "/tmp/qn-program-output-XXXXXX";
  char errorsPath[] = "/tmp/qn-program-errors-XXXXXX";
  int outputFd = ::mkstemp(outputPath);
  if (outputFd < 0) return result;
  // Sharing one descriptor keeps both streams in one file in the order they were written.
  int errorsFd = errorsApart ? ::mkstemp(errorsPath) : outputFd;
  if (errorsFd < 0) {
    ::close(outputFd);
    ::unlink(outputPath);
    return result;
  }
  std::vector<char*> argv;
  // The pointers borrow from arguments, which outlives the spawn. The list must hold at least the
  // program name.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errorsFd, 2);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(outputFd);
  if (errorsApart) ::close(errorsFd);
  if (spawned == 0) {
    int status = 0;
    // A child ended by a signal leaves exitCode at -1.
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  // Done even after a failed start, because TakeFile also deletes the file.
  result.output = TakeFile(outputPath);
  if (errorsApart) result.errors = TakeFile(errorsPath);
  return result;
}
