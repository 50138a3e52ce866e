#pragma once
#include <array>
#include <cstdint>
#include <functional>

// The machine's network adapters, as the client identification reads them.

using HardwareAddress = std::array<std::uint8_t, 6>;

// The hardware address of the first Ethernet-like interface (getifaddrs, AF_PACKET, an ARPHRD_
// ETHER link layer; the loopback and all-zero addresses are passed over), in the order the
// system lists them. False when there is none.
bool GetFirstEthernetAddress(HardwareAddress& address);

// Replaces the system's answer (for tests); a null source puts the system back.
using EthernetAddressSource = std::function<bool(HardwareAddress& address)>;
void SetEthernetAddressSource(EthernetAddressSource source);
