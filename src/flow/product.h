// The product's name, version and addresses.  The version is the build's (STONEMARK_VERSION, the
// project's version); the web site and the support address are build settings
// (STONEMARK_WEB_SITE, STONEMARK_SUPPORT_EMAIL).
#pragma once

#include <string_view>

#ifndef STONEMARK_WEB_SITE
#define STONEMARK_WEB_SITE "https://stonemark.example.org"
#endif
#ifndef STONEMARK_SUPPORT_EMAIL
#define STONEMARK_SUPPORT_EMAIL "support@stonemark.example.org"
#endif
#ifndef STONEMARK_VERSION
#error "STONEMARK_VERSION is set by the build (the project's version)"
#endif

namespace stonemark {

inline constexpr std::string_view ProductName = "Stonemark";
inline constexpr std::string_view ProductVersion = "V" STONEMARK_VERSION;
inline constexpr std::string_view CopyrightLine = "Copyright (C) 2026 The Stonemark Developers";
inline constexpr std::string_view WebSiteAddress = STONEMARK_WEB_SITE;
inline constexpr std::string_view SupportEmailAddress = STONEMARK_SUPPORT_EMAIL;

// The web address as people write it: without "https://" or "http://" and a closing "/".
constexpr std::string_view ShortWebAddress(std::string_view address) {
    for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
        if (address.substr(0, scheme.size()) == scheme) {
            address.remove_prefix(scheme.size());
            break;
        }
    }
    if (!address.empty() && address.back() == '/') address.remove_suffix(1);
    return address;
}

inline constexpr std::string_view WebSiteText = ShortWebAddress(WebSiteAddress);

}  // namespace stonemark
