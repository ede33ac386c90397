/*
 * Asks the router to forward a UDP port and takes the forwarding back later. MapPort tries UPnP,
 * then NAT-PMP, as far as the setting allows, and returns the first success or the reasons for
 * failure. UnmapPort needs that result together with the same setting, since they say which
 * protocol and which router to use. The calls block while they wait for the network, and addresses
 * are tested against the loopback rule before a request goes to them.
 */
#include "net/port_mapping.h"

#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <natpmp.h>
#include <sys/select.h>

#include <chrono>
#include <string>

#include "net/invite.h"
#include "net/reach.h"

namespace net {

namespace {

constexpr const char* kDescription = "Brovak Kessarine";
constexpr int kLeaseSeconds = 4 * 60 * 60;  // renewed by hosting again

// The IPv4 host a URL names ("http://192.168.1.1:5000/desc.xml"); nothing for a name.
std::optional<uint32_t> UrlHost(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::nullopt;
  std::string_view rest = url.substr(scheme + 3);
  // With neither port nor path, find_first_of gives npos and the whole rest is kept. A host name
  // then fails in ParseAddress, so no name is looked up.
  rest = rest.substr(0, rest.find_first_of(":/"));
  return ParseAddress(rest);
}

PortMapped TryUpnp(const PortMappingSetting& setting, uint32_t local, uint16_t port, int timeoutMs) {
  PortMapped out;
  UPNPUrls urls{};
  IGDdatas data{};
  char lan[64] = {};
  int found = 0;
  if (setting.How == PortMappingSetting::Kind::UpnpUrl) {
    const std::optional<uint32_t> host = UrlHost(setting.Url);
    if (!host || !MaySendTo(*host)) {
      out.Error = "The router's address in port_mapping cannot be reached from here.";
      return out;
    }
    found = UPNP_GetIGDFromUrl(setting.Url.c_str(), &urls, &data, lan, sizeof lan);
  } else {
    // Discovery multicasts to the network, so it has no single address that MaySendTo could judge
    // beforehand.
    if (LoopbackOnly()) {
      out.Error = "No router was asked (this machine may reach only 127.0.0.0/8).";
      return out;
    }
    int error = 0;
    UPNPDev* devices = upnpDiscover(timeoutMs, nullptr, nullptr, 0, 0, 2, &error);
    if (devices) found = UPNP_GetValidIGD(devices, &urls, &data, lan, sizeof lan);
    freeUPNPDevlist(devices);
  }
  if (!found) {
    out.Error = "No router answered UPnP.";
    return out;
  }
  // The router's description names this address, and it may differ from the one first asked, so it
  // gets its own test. From here on, each way out must free urls.
  const std::optional<uint32_t> control = UrlHost(urls.controlURL ? urls.controlURL : "");
  if (!control || !MaySendTo(*control)) {
    out.Error = "The router named a control address that cannot be reached from here.";
    FreeUPNPUrls(&urls);
    return out;
  }
  char external[40] = {};
  const std::string portText = std::to_string(port), lease = std::to_string(kLeaseSeconds);
  const std::string client = FormatAddress(local);
  // The public address is asked for first, so that a router which cannot tell it is left without a
  // mapping nobody could use.
  if (UPNP_GetExternalIPAddress(urls.controlURL, data.first.servicetype, external) != 0 ||
      !ParseAddress(external)) {
    out.Error = "The router did not say its public address.";
  } else if (const int rc = UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, portText.c_str(),
                                                portText.c_str(), client.c_str(), kDescription, "UDP",
                                                nullptr, lease.c_str());
             rc != 0) {
    out.Error =
        "The router refused to forward port " + portText + " (UPnP error " + std::to_string(rc) + ").";
  } else {
    out.Ok = true;
    out.Method = "UPnP";
    out.External = *ParseAddress(external);
    // The same number was requested outside and inside, so success means exactly this port.
    out.ExternalPort = port;
    out.ControlUrl = urls.controlURL;
    out.ServiceType = data.first.servicetype;
  }
  FreeUPNPUrls(&urls);
  return out;
}

// One NAT-PMP request answered, or false after `timeoutMs`.
bool NatPmpAnswer(natpmp_t& n, natpmpresp_t& response, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    // Waits at most 100 ms a round, or less when the library wants to resend sooner, so lost
    // requests are repeated on time and the deadline is looked at often.
    timeval wait{0, 100 * 1000};
    timeval suggested{};
    if (getnatpmprequesttimeout(&n, &suggested) == 0 &&
        (suggested.tv_sec < wait.tv_sec || (suggested.tv_sec == 0 && suggested.tv_usec < wait.tv_usec)))
      wait = suggested;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(n.s, &fds);
    // The result is not needed: after data, a timeout or an interruption, the read below either
    // has the answer or asks to try again. select changes its arguments, so they are rebuilt each
    // round.
    select(n.s + 1, &fds, nullptr, nullptr, &wait);
    const int rc = readnatpmpresponseorretry(&n, &response);
    if (rc == 0) return true;
    if (rc != NATPMP_TRYAGAIN) return false;
  }
  return false;
}

PortMapped TryNatPmp(const PortMappingSetting& setting, uint16_t port, int timeoutMs, int lifetime) {
  PortMapped out;
  natpmp_t n{};
  const bool forced = setting.How == PortMappingSetting::Kind::NatPmp;
  // A gateway from the setting can be tested now; one still to be found is tested after initnatpmp
  // has filled it in.
  if (forced ? !MaySendTo(setting.Gateway) : LoopbackOnly()) {
    out.Error = "No router was asked for NAT-PMP (this machine may reach only 127.0.0.0/8).";
    return out;
  }
  // The library takes the gateway in network byte order, and finds the default one itself when
  // none is forced.
  if (initnatpmp(&n, forced ? 1 : 0, forced ? htonl(setting.Gateway) : 0) != 0) {
    out.Error = "No gateway for NAT-PMP.";
    return out;
  }
  if (!MaySendTo(ntohl(n.gateway))) {
    closenatpmp(&n);
    out.Error = "No router was asked for NAT-PMP (this machine may reach only 127.0.0.0/8).";
    return out;
  }
  natpmpresp_t response{};
  // A lifetime of 0 removes a mapping and needs no public address, so this question is skipped and
  // the zeroed response yields 0 below. Each request gets half the time: 1250 ms of 2500.
  if (lifetime && (sendpublicaddressrequest(&n) < 0 || !NatPmpAnswer(n, response, timeoutMs / 2) ||
                   response.type != NATPMP_RESPTYPE_PUBLICADDRESS)) {
    closenatpmp(&n);
    out.Error = "No router answered NAT-PMP.";
    return out;
  }
  // Copied now, because the next answer overwrites the same response.
  const uint32_t external = ntohl(response.pnu.publicaddress.addr.s_addr);
  if (sendnewportmappingrequest(&n, NATPMP_PROTOCOL_UDP, port, port, uint32_t(lifetime)) < 0 ||
      !NatPmpAnswer(n, response, timeoutMs / 2) || response.type != NATPMP_RESPTYPE_UDPPORTMAPPING) {
    closenatpmp(&n);
    out.Error = "The router did not forward port " + std::to_string(port) + " by NAT-PMP.";
    return out;
  }
  out.Ok = true;
  out.Method = "NAT-PMP";
  out.External = external;
  // The router may grant another port than the one requested, so its answer is what counts.
  out.ExternalPort = response.pnu.newportmapping.mappedpublicport;
  closenatpmp(&n);
  return out;
}

}  // namespace

std::optional<PortMappingSetting> ParsePortMapping(std::string_view setting) {
  PortMappingSetting out;
  if (setting == "on") return out;
  if (setting == "off") {
    out.How = PortMappingSetting::Kind::Off;
    return out;
  }
  if (setting.starts_with("http://")) {
    if (!UrlHost(setting)) return std::nullopt;
    out.How = PortMappingSetting::Kind::UpnpUrl;
    out.Url = std::string(setting);
    return out;
  }
  if (setting.starts_with("natpmp:")) {
    const std::optional<uint32_t> gateway = ParseAddress(setting.substr(7));
    if (!gateway) return std::nullopt;
    out.How = PortMappingSetting::Kind::NatPmp;
    out.Gateway = *gateway;
    return out;
  }
  return std::nullopt;
}

PortMapped MapPort(const PortMappingSetting& setting, uint32_t local, uint16_t port, int timeoutMs) {
  using Kind = PortMappingSetting::Kind;
  if (setting.How == Kind::Off) {
    PortMapped off;
    off.Error = "Port mapping is off.";
    return off;
  }
  PortMapped upnp, natpmp;
  if (setting.How != Kind::NatPmp) {
    upnp = TryUpnp(setting, local, port, timeoutMs);
    // A device named in the setting ends the attempt even when it fails; only discovery goes on to
    // NAT-PMP.
    if (upnp.Ok || setting.How == Kind::UpnpUrl) return upnp;
  }
  natpmp = TryNatPmp(setting, port, timeoutMs, kLeaseSeconds);
  if (natpmp.Ok || setting.How == Kind::NatPmp) return natpmp;
  PortMapped none;
  // Both ways were tried by now, so both reasons are passed on.
  none.Error = upnp.Error + " " + natpmp.Error;
  return none;
}

void UnmapPort(const PortMappingSetting& setting, const PortMapped& mapped, int timeoutMs) {
  if (!mapped.Ok) return;
  if (mapped.Method == "NAT-PMP") {
    TryNatPmp(setting, mapped.ExternalPort, timeoutMs, 0);  // a lifetime of 0 takes it back
    return;
  }
  const std::optional<uint32_t> control = UrlHost(mapped.ControlUrl);
  // Tested again before sending, as the address is the one the router gave.
  if (!control || !MaySendTo(*control)) return;
  const std::string portText = std::to_string(mapped.ExternalPort);
  UPNP_DeletePortMapping(mapped.ControlUrl.c_str(), mapped.ServiceType.c_str(), portText.c_str(), "UDP",
                         nullptr);
}

}  // namespace net
