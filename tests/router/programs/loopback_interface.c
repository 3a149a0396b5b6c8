/* Linked into a program, this takes the place of the system's interface list. The shared libraries then see loopback as
 * the only broadcast network, so their real discovery runs and nothing leaves the machine. */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <stdlib.h>

struct List {
  struct ifaddrs entry;
  struct sockaddr_in address, netmask, broadcast;
};

static struct sockaddr* Set(struct sockaddr_in* field, const char* dotted) {
  field->sin_family = AF_INET;
  field->sin_addr.s_addr = inet_addr(dotted);
  return (struct sockaddr*)field;
}

__attribute__((visibility("default"))) int getifaddrs(struct ifaddrs** first) {
  struct List* list = calloc(1, sizeof *list);
  if (!list) return -1;
  list->entry.ifa_name = "lo";
  list->entry.ifa_flags = IFF_UP | IFF_BROADCAST;
  list->entry.ifa_addr = Set(&list->address, "127.0.0.1");
  list->entry.ifa_netmask = Set(&list->netmask, "255.0.0.0");
  list->entry.ifa_broadaddr = Set(&list->broadcast, "127.255.255.255");
  *first = &list->entry;
  return 0;
}

__attribute__((visibility("default"))) void freeifaddrs(struct ifaddrs* first) {
  free(first);
}
