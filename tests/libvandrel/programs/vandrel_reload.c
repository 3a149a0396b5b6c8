/* usage: vandrel_reload LIBRARY PARAMETERS
 * Loads and unloads the library again and again with a connection left open, and checks that nothing stays behind. */
#include <dirent.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include "libvandrel/common/vandrel.h"

static void Require(int condition, const char* complaint) {
  if (condition) return;
  puts(complaint);
  exit(EXIT_FAILURE);
}

static int OpenDescriptors(void) {
  int count = 0;
  DIR* folder = opendir("/proc/self/fd");
  while (readdir(folder)) ++count;
  closedir(folder);
  return count;
}

int main(int argc, char** argv) {
  Require(argc == 3, "wrong arguments");
  const int descriptors = OpenDescriptors();
  for (int round = 0; round < 10; ++round) {
    void* library = dlopen(argv[1], RTLD_NOW);
    Require(library != NULL, "not loaded");
    __typeof__(QELConnectEx)* connect = dlsym(library, "QELConnectEx");
    TQELExecTransResult reply;
    Require(connect("HOST=", &reply) == QEL_CRITICAL, "not refused");
    Require(connect(argv[2], &reply) >= 0, "not connected");
    dlclose(library);
    Require(dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD) == NULL, "still loaded");
    Require(OpenDescriptors() == descriptors, "descriptors left open");
  }
  puts("clean");
  return EXIT_SUCCESS;
}
