/*
 * Answers with the hardware address of the first suitable interface, walking the system's list on
 * each call. A source set by SetEthernetAddressSource takes over completely: its failure does not
 * fall back to the system.
 */
#include "platform/system/network_adapter.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

EthernetAddressSource& InjectedSource() {
  static EthernetAddressSource source;
  return source;
}

// Leaves address untouched when it returns false, because each interface is tried in a local
// candidate first.
bool SystemEthernetAddress(HardwareAddress& address) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  // The found flag ends the loop instead of a return, so the list is still freed below.
  for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) continue;
    if (entry->ifa_flags & IFF_LOOPBACK) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    // The length is checked before the copy, which takes exactly six bytes.
    if (link->sll_hatype != ARPHRD_ETHER || link->sll_halen != address.size()) continue;
    HardwareAddress candidate;
    std::memcpy(candidate.data(), link->sll_addr, candidate.size());
    if (std::all_of(candidate.begin(), candidate.end(), [](std::uint8_t b) { return b == 0; }))
      continue;
    address = candidate;
    found = true;
  }
  freeifaddrs(list);
  return found;
}

}  // namespace

bool GetFirstEthernetAddress(HardwareAddress& address) {
  if (InjectedSource()) return InjectedSource()(address);
  return SystemEthernetAddress(address);
}

void SetEthernetAddressSource(EthernetAddressSource source) { InjectedSource() = std::move(source); }
