// Preloaded into the program by a test: every name lookup stalls for 30 s before it is made, as
// with a name server that never answers.
#include <dlfcn.h>
#include <netdb.h>
#include <unistd.h>

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** found) {
  sleep(30);
  using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
  auto lookup = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return lookup(node, service, hints, found);
}
